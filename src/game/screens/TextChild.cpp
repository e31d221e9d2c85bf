/*
 * Moves a spawned text under the tagged canvas and schedules its removal, both during Awake.
 */
#include "game/screens/TextChild.h"

#include "engine/core/GameObject.h"
#include "engine/core/Names.h"
#include "engine/core/World.h"
#include "game/GameNames.h"

namespace game {

const engine::ClassInfo& TextChild::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<TextChild>("TextChild").Op<&TextChild::OnDestroyEvent>("OnDestroyEvent").Build();
    return info;
}

void TextChild::Awake() {
    const GameNames& names = GameNames::Get();
    canvasText = world().FindWithTag(names.canvasText);
    // The `true` keeps the world pose, so the text stays at the point where it was spawned.
    if (engine::GameObject* canvas = canvasText.get()) transform().SetParent(&canvas->transform(), true);
    OnDestroyEvent();
}

// Also registered as an operation, so it can be called by name as well as from Awake.
void TextChild::OnDestroyEvent() {
    world().Destroy(&gameObject(), kLifetime);
}

}  // namespace game
