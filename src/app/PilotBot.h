#pragma once
// An automatic pilot for headless battles (`sortie sim --pilot bot`), used to tune the balance.
// It plays through the same pointer the player has: it drags to turn toward the nearest enemy,
// double-taps to fly to pickups, and double-taps away when an enemy comes too close. Its
// decisions use only the world's state after the last frame, so a run replays exactly from its
// recorded input.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "platform/headless/InputEvent.h"

namespace engine {
class World;
}

namespace sortie {

class PilotBot {
  public:
    // `betweenBattles` (the soak pilot): also leaves the results screen for the hangar and takes
    // off again from there, so that one run flies battle after battle.
    explicit PilotBot(bool betweenBattles = false) : betweenBattles_(betweenBattles) {}
    // The pointer events to apply before `frame` runs.
    void Plan(engine::World& world, uint64_t frame, std::vector<platform::InputEvent>& out);
    // Furthest wave reached so far (1-based, endless passes counted on).
    int32_t waveReached() const { return waveReached_; }

  private:
    enum class Phase { Idle, Turning, Tapping, Flying };
    struct Step {
        uint64_t frame;
        platform::InputEvent::Type type;
        engine::Vec2 pixel;
    };
    void Decide(engine::World& world, uint64_t frame);
    void PlanMenus(engine::World& world, uint64_t frame, std::vector<platform::InputEvent>& out);
    void Queue(uint64_t frame, platform::InputEvent::Type type, engine::Vec2 pixel);
    std::vector<Step> steps_;
    Phase phase_ = Phase::Idle;
    uint64_t busyUntil_ = 0;
    int32_t waveReached_ = 0;
    bool betweenBattles_ = false;
    uint64_t menuSince_ = 0;  // frame at which the bot first saw the current menu scene
    const void* menuScene_ = nullptr;
};

}  // namespace sortie
