/*
 * Keeps a pair of images in step with the platform's mute switch. The button holds no mute state
 * of its own: ToggleSound flips the service's switch and Update reads it back, so changes made
 * elsewhere show up too.
 */
#include "game/screens/SpeakerButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/SoundControl.h"
#include "engine/core/World.h"

namespace game {

const engine::ClassInfo& SpeakerButton::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<SpeakerButton>("SpeakerButton")
                                              .Field<&SpeakerButton::onImage>("onImage")
                                              .Field<&SpeakerButton::offImage>("offImage")
                                              .Op<&SpeakerButton::ToggleSound>("ToggleSound")
                                              .Build();
    return info;
}

void SpeakerButton::ToggleSound() {
    if (auto* sound = world().GetService<engine::SoundControl>()) sound->SetSoundMuted(!sound->soundMuted());
    // Refreshes the images within the same call instead of waiting for the next frame.
    Update();
}

void SpeakerButton::Update() {
    const auto* sound = world().GetService<engine::SoundControl>();
    const bool muted = sound && sound->soundMuted();
    // The on image should be active exactly when not muted, so activeSelf() equal to `muted` means
    // it is wrong. SetActive is called only then, not every frame.
    if (engine::GameObject* on = onImage.get(); on && on->activeSelf() == muted) on->SetActive(!muted);
    if (engine::GameObject* off = offImage.get(); off && off->activeSelf() != muted) off->SetActive(muted);
}

}  // namespace game
