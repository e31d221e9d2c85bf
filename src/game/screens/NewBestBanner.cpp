/*
 * Decides once whether the run is a new best, then shows or hides the banner and animates it.
 * Awake compares the saved scores and keeps the answer in newBest_; Start acts on it and launches
 * Pop, which rescales the banner frame by frame. The comparison must happen before anything raises
 * the saved best score, or the run would be measured against itself.
 */
#include "game/screens/NewBestBanner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "game/progress/Roster.h"

namespace game {
namespace {
constexpr float kSmallest = 0.3f;    // the banner's size when the pop begins, over its own
constexpr float kOvershoot = 0.12f;  // how far past its own size it swells before settling
}  // namespace

const engine::ClassInfo& NewBestBanner::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<NewBestBanner>("NewBestBanner")
                                              .Field<&NewBestBanner::banner>("banner")
                                              .Field<&NewBestBanner::sound>("sound")
                                              .Field<&NewBestBanner::popTime>("popTime")
                                              .Op<&NewBestBanner::Pop>("Pop")
                                              .Build();
    return info;
}

void NewBestBanner::Awake() {
    const engine::Store& store = world().store();
    const int32_t score = store.GetInt(kKeyScore, 0);
    // A score of 500 against a best of 400 counts, while 400 against 400 does not. With no saved
    // best, any score above 0 wins.
    newBest_ = score > 0 && score > store.GetInt(kKeyBestScore, 0);
}

void NewBestBanner::Start() {
    engine::GameObject* b = banner.get();
    // Set in both cases, so the state the scene was saved in does not matter.
    if (b) b->SetActive(newBest_);
    if (!newBest_) return;
    // Sound is optional and independent of the banner: without a clip or an AudioSource on this
    // object, the pop still runs.
    if (sound)
        if (auto* source = gameObject().GetComponent<engine::AudioSource>()) source->PlayOneShot(sound);
    if (b) StartRoutine(Pop(), "Pop");
}

engine::Routine NewBestBanner::Pop() {
    engine::GameObject* b = banner.get();
    if (!b) co_return;
    // Every later size is computed from this scale, so it must be read before the first change.
    const engine::Vec3 own = b->transform().localScale();
    // A popTime of 0 or less skips the loop, and the lower bound on the divisor keeps tiny values
    // from blowing up the quotient. The banner is looked up again on each pass because it may be
    // gone after a frame's wait.
    for (float t = 0; t < popTime; t += world().deltaTime()) {
        // Rises past its own size, then settles back onto it.
        const float u = std::clamp(t / std::max(popTime, 1e-3f), 0.0f, 1.0f);
        const float s = kSmallest + (1 - kSmallest) * u + kOvershoot * std::sin(u * 3.14159265f);
        if (engine::GameObject* now = banner.get())
            now->transform().SetLocalScale({own.x * s, own.y * s, own.z});
        co_await engine::NextFrame{};
    }
    // The last pass ran with t still below popTime, so the exact original scale is put back here.
    if (engine::GameObject* now = banner.get()) now->transform().SetLocalScale(own);
}

}  // namespace game
