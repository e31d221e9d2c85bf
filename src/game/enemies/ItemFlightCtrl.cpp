#include "game/enemies/ItemFlightCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

const engine::ClassInfo& ItemFlightCtrl::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<ItemFlightCtrl>("ItemFlightCtrl")
                                              .Field<&ItemFlightCtrl::speed>("speed")
                                              .Field<&ItemFlightCtrl::dropTimeCount>("dropTimeCount")
                                              .Field<&ItemFlightCtrl::itemDrops>("itemDrops")
                                              .Field<&ItemFlightCtrl::itemDropOn>("itemDropOn")
                                              .Build();
    return info;
}

void ItemFlightCtrl::Start() {
    itemDropOn = false;
}

void ItemFlightCtrl::Update() {
    engine::Transform& self = transform();
    // Along the carrier's own −x axis as turned by its rotation, in world units (scale plays no part).
    const engine::Vec2 step = engine::Rotate({-speed * deltaTime(), 0}, self.rotationZ());
    self.SetPosition(self.position() + engine::Vec3{step.x, step.y, 0});

    dropTime += deltaTime();
    if (itemDropOn || dropTime < dropTimeCount) return;
    itemDropOn = true;
    dropTime = 0;
    // An empty list has nothing to draw from: the drop moment passes without a pickup.
    if (itemDrops.empty()) return;
    const int32_t index = world().random().Range(0, static_cast<int32_t>(itemDrops.size()));
    world().Instantiate(itemDrops[static_cast<size_t>(index)].item, self.position(), engine::Vec3{});
}

}  // namespace game
