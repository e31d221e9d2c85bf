#pragma once
// An item carrier: crosses the field along its local −x axis at a constant speed and drops one
// pickup, drawn with equal chance from `itemDrops`, once `dropTimeCount` seconds have passed. It
// has no health, takes no part in combat and never removes itself.
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "game/enemies/ItemDrop.h"

namespace game {

class ItemFlightCtrl : public engine::Component {
    ENGINE_COMPONENT(ItemFlightCtrl)
  public:
    float speed = 0.5f;       // world units per second
    float dropTimeCount = 0;  // seconds after appearing at which the item drops
    std::vector<KORVATH::ItemDrop> itemDrops;
    bool itemDropOn = false;  // set once the drop moment has passed

    void Start() override;
    void Update() override;

  private:
    // Seconds since the carrier appeared; after the drop, seconds since the drop.
    float dropTime = 0;
};

}  // namespace game
