/*
 * Looks the player up by tag afresh each frame and places the bar from that result, so a replaced
 * craft is followed without any hand-over.
 */
#include "game/player/FollowHPbar.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/GameNames.h"

namespace game {

const engine::ClassInfo& FollowHPbar::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<FollowHPbar>("FollowHPbar").Field<&FollowHPbar::offset>("offset").Build();
    return info;
}

void FollowHPbar::Update() {
    const GameNames& names = GameNames::Get();
    engine::GameObject* craft = world().FindWithTag(names.player);
    Player = craft;
    if (!craft) return;
    engine::Transform& bar = transform();
    for (int i = 0; i < 2; ++i) {
        if (engine::Transform* part = bar.GetChild(i); part && !part->gameObject().activeSelf())
            part->gameObject().SetActive(true);
    }
    // Set from the craft's position, not added up, so no error builds up: craft (1, 2) with offset
    // (0, -1) gives (1, 1).
    bar.SetPosition(craft->transform().position() + offset);
}

}  // namespace game
