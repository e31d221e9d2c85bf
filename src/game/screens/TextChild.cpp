/*
 * Settles a floating text under the tagged canvas in Awake, then starts its removal timer. The
 * same timer can also be started by name through OnDestroyEvent.
 */
#include "game/screens/TextChild.h"

#include "engine/core/GameObject.h"
#include "engine/core/Names.h"
#include "engine/core/World.h"

namespace game {

const engine::ClassInfo& TextChild::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<TextChild>("TextChild")
        .Op<&TextChild::OnDestroyEvent>("OnDestroyEvent")
        .Build();
    return info;
}

void TextChild::Awake() {
    static const engine::NameId kCanvasText = engine::Names::Intern("CanvasText");
    canvasText = world().FindWithTag(kCanvasText);
    // Comes before the timer is started; a null canvas skips just this step.
    if (engine::GameObject* canvas = canvasText.get()) transform().SetParent(&canvas->transform(), true);
    OnDestroyEvent();
}

void TextChild::OnDestroyEvent() { world().Destroy(&gameObject(), kLifetime); }

}  // namespace game
