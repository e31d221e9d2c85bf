/*
 * Turns changes in the aircraft's health and shield into sound, flash, rumble and a pulsing health
 * bar. LateUpdate ages the running flash, finds the craft, compares its values with those
 * remembered from the previous frame and calls Hit on a drop, then switches and drives the
 * low-health warning. Hit restarts the flash through the same ShowFlash that fades it. SetWarning
 * saves the bar's own look when a warning begins, PulseBar works from that saved look, and
 * SetWarning puts it back at the end.
 */
#include "game/presentation/HitFeedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/player/PlayerCtrol.h"
#include "game/progress/PlayerStatus.h"

namespace game {
namespace {
constexpr float kBarPulseHz = 2.0f;      // health bar pulses per second while health is low
constexpr float kBarPulseGrowth = 0.3f;  // the bar's size at the top of a pulse, over its own
constexpr float kShieldRumble = 0.5f;    // share of the rumble a shield hit gets

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

const engine::ClassInfo& HitFeedback::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<HitFeedback>("HitFeedback")
                                              .Field<&HitFeedback::playerTag>("playerTag")
                                              .Field<&HitFeedback::flash>("flash")
                                              .Field<&HitFeedback::flashColor>("flashColor")
                                              .Field<&HitFeedback::flashTime>("flashTime")
                                              .Field<&HitFeedback::hitSound>("hitSound")
                                              .Field<&HitFeedback::warningSound>("warningSound")
                                              .Field<&HitFeedback::healthBar>("healthBar")
                                              .Field<&HitFeedback::warningColor>("warningColor")
                                              .Field<&HitFeedback::lowHealthFraction>("lowHealthFraction")
                                              .Field<&HitFeedback::warningInterval>("warningInterval")
                                              .Field<&HitFeedback::rumbleStrength>("rumbleStrength")
                                              .Field<&HitFeedback::rumbleTime>("rumbleTime")
                                              .Build();
    return info;
}

void HitFeedback::Start() {
    audio_ = gameObject().GetComponent<engine::AudioSource>();
    if (engine::GameObject* f = flash.get()) f->SetActive(false);
}

void HitFeedback::LateUpdate() {
    const float dt = world().deltaTime();
    // Aged before hits are looked for, so a hit found below shows its first frame at full
    // strength. The step that takes the time to 0 or under still calls ShowFlash, which hides the
    // image.
    if (flashLeft_ > 0) {
        flashLeft_ -= dt;
        ShowFlash();
    }

    engine::GameObject* craft = player_.get();
    if (!craft || !craft->activeInHierarchy()) {
        craft = world().FindWithTag(playerTag);
        player_ = craft;
        // Skips the comparison for a newly found craft, whose health would otherwise be measured
        // against the previous craft's and could pass for a hit.
        seen_ = false;
    }
    const PlayerStatus* status = craft ? craft->GetComponent<PlayerStatus>() : nullptr;
    if (!status) {
        SetWarning(false);
        return;
    }
    const PlayerCtrol* ctrl = craft->GetComponent<PlayerCtrol>();
    const float health = status->statusCal.hp, max = status->hpMax;
    const float shield = ctrl ? ctrl->shield : 0;
    // Health is tested before shield, so a frame that lowers both counts as one hit, with the full
    // rumble.
    if (seen_) {
        // A drop to the maximum is the cap of a new maximum (or of a heal), not a hit.
        if (health < lastHealth_ && health < max)
            Hit(true);
        else if (shield < lastShield_)
            Hit(false);
    }
    seen_ = true;
    lastHealth_ = health;
    lastMax_ = max;
    lastShield_ = shield;

    SetWarning(health > 0 && max > 0 && health <= max * lowHealthFraction);
    if (!warning_) return;
    warningClock_ += dt;
    // The small tolerance lets a sound fall in this frame when the summed frame times end a hair
    // short of the due time. `nextBeep_` is 0 when a warning begins, so the first sound comes in
    // that same frame.
    if (warningClock_ + 1e-4f >= nextBeep_) {
        Play(warningSound);
        // The floor of 0.05 seconds keeps a zero or negative `warningInterval` from sounding on
        // every frame at common frame rates.
        nextBeep_ = warningClock_ + std::max(warningInterval, 0.05f);
    }
    PulseBar();
}

void HitFeedback::Hit(bool onHealth) {
    ++hits_;
    Play(hitSound);
    flashLeft_ = flashTime;
    ShowFlash();
    const float strength = onHealth ? rumbleStrength : rumbleStrength * kShieldRumble;
    if (auto* haptics = world().GetService<engine::Haptics>()) haptics->Pulse(strength, rumbleTime);
}

void HitFeedback::ShowFlash() {
    engine::GameObject* f = flash.get();
    if (!f) return;
    // Testing `flashTime` as well keeps the division below away from zero.
    const bool on = flashLeft_ > 0 && flashTime > 0;
    if (f->activeSelf() != on) f->SetActive(on);
    if (!on) return;
    if (auto* image = f->GetComponent<engine::Image>()) {
        image->color = flashColor;
        // Fades linearly: with the default 0.25 s and alpha 0.45, 0.125 s left gives 0.225. The
        // limit of 1 holds if `flashTime` is shortened during a flash.
        image->color.a = flashColor.a * std::min(flashLeft_ / flashTime, 1.0f);
    }
}

void HitFeedback::SetWarning(bool on) {
    // Acting on changes alone matters: saving the bar again in mid-pulse would record the tinted,
    // enlarged look as its own.
    if (on == warning_) return;
    warning_ = on;
    engine::GameObject* bar = healthBar.get();
    engine::Slider* slider = bar ? bar->GetComponent<engine::Slider>() : nullptr;
    if (on) {
        warningClock_ = 0;
        nextBeep_ = 0;
        if (slider) barColor_ = slider->fillColor;
        if (bar) barScale_ = bar->transform().localScale();
        return;
    }
    if (slider) slider->fillColor = barColor_;
    if (bar) bar->transform().SetLocalScale(barScale_);
}

void HitFeedback::PulseBar() {
    engine::GameObject* bar = healthBar.get();
    // At 2 pulses per second, 0.125 s into the warning gives t = 0.5 and 0.25 s gives t = 1, the
    // full warning colour at 1.3 times the size; at 0.5 s the bar is back to its own look.
    if (!bar) return;
    // 0 at the start of each pulse, 1 at its middle.
    const float t = 0.5f - 0.5f * std::cos(warningClock_ * kBarPulseHz * 2.0f * std::numbers::pi_v<float>);
    if (auto* slider = bar->GetComponent<engine::Slider>())
        slider->fillColor = Mix(barColor_, warningColor, t);
    // Scaled from the saved size, not the current one, so growth does not build up from frame to
    // frame.
    const float grow = 1.0f + kBarPulseGrowth * t;
    bar->transform().SetLocalScale({barScale_.x * grow, barScale_.y * grow, barScale_.z});
}

void HitFeedback::Play(engine::ClipRef clip) {
    if (!clip) return;
    if (auto* source = audio_.get()) source->PlayOneShot(clip);
}

}  // namespace game
