#pragma once
// Makes the player feel a hit and see low health. Watches the player's aircraft (the active object
// tagged `playerTag`) after every frame's updates:
//   - a hit (its health or its shield went down since the last frame): plays `hitSound`, shows
//     `flash` (a screen-wide image) at `flashColor`, fading out over `flashTime`, and pulses the
//     platform's haptics (a pad's rumble, a phone's vibration; nothing where there are none) at
//     `rumbleStrength` for health hits and half of it for shield hits;
//   - low health (above 0 and at most `lowHealthFraction` of the maximum): plays `warningSound` at
//     once and every `warningInterval` seconds, and pulses `healthBar` (a Slider: its size and its
//     fill colour toward `warningColor`, twice a second) until health rises again or the aircraft
//     is gone, when the bar gets its own size and colour back.
// Healing, levelling up and the aircraft's first frame are never taken for hits. Reads the craft's
// state only; changes nothing of the battle.
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Refs.h"

#include <string>

namespace game {

class HitFeedback : public engine::Component {
    ENGINE_COMPONENT(HitFeedback)
  public:
    std::string playerTag = "Player";
    engine::ObjectRef flash;  // an Image object; shown only while a flash runs
    engine::Color flashColor{1, 0.12f, 0.08f, 0.45f};
    float flashTime = 0.25f;  // seconds
    engine::ClipRef hitSound;
    engine::ClipRef warningSound;
    engine::ObjectRef healthBar;  // an object with a Slider
    engine::Color warningColor{1, 0.25f, 0.2f, 1};
    float lowHealthFraction = 0.3f;
    float warningInterval = 1.0f;  // seconds between two warning sounds
    float rumbleStrength = 0.7f;   // 0..1
    float rumbleTime = 0.15f;      // seconds

    void Start() override;
    void LateUpdate() override;

    bool warning() const { return warning_; }
    int32_t hits() const { return hits_; }

  private:
    void Hit(bool onHealth);
    void ShowFlash();
    void SetWarning(bool on);
    void PulseBar();
    void Play(engine::ClipRef clip);

    engine::ComponentRef<engine::AudioSource> audio_;
    engine::ObjectRef player_;
    bool seen_ = false;  // the last frame had an aircraft whose state is below
    float lastHealth_ = 0, lastMax_ = 0, lastShield_ = 0;
    float flashLeft_ = 0;
    bool warning_ = false;
    float warningClock_ = 0;  // seconds since the warning began
    float nextBeep_ = 0;      // warningClock_ of the next warning sound
    engine::Color barColor_{};
    engine::Vec3 barScale_{1, 1, 1};
    int32_t hits_ = 0;
};

}  // namespace game
