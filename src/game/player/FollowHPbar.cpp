/*
 * Looks the craft up afresh by tag on each update and copies its position, but not its rotation,
 * to the bar, so the bar stays upright while the craft turns.
 */
#include "game/player/FollowHPbar.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

const engine::ClassInfo& FollowHPbar::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<FollowHPbar>("FollowHPbar").Field<&FollowHPbar::offset>("offset").Build();
    return info;
}

void FollowHPbar::Update() {
    static const engine::NameId kPlayer = engine::Names::Intern("Player");
    engine::GameObject* craft = world().FindWithTag(kPlayer);
    Player = craft;
    if (!craft) return;
    engine::Transform& bar = transform();
    for (int i = 0; i < 2; ++i) {
        // The null test comes first, so the active state is asked only of a child that exists.
        if (engine::Transform* part = bar.GetChild(i); part && !part->gameObject().activeSelf())
            part->gameObject().SetActive(true);
    }
    bar.SetPosition(craft->transform().position() + offset);
}

}  // namespace game
