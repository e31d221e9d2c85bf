#pragma once
// A speaker button that mutes and unmutes the game by touch: bound in scene data to ToggleSound,
// it shows `onImage` while the sound plays and `offImage` while it is muted (by this button, the
// pause menu or the M key), every frame. The platform keeps the switch (engine::SoundControl);
// where there is none (headless runs) the button does nothing and shows the sound on.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"

namespace game {

class SpeakerButton : public engine::Component {
    ENGINE_COMPONENT(SpeakerButton)
  public:
    engine::ObjectRef onImage;
    engine::ObjectRef offImage;

    void ToggleSound();
    void Update() override;
};

}  // namespace game
