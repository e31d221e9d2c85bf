/*
 * Gives each show request an id and ends it in one place, whether the answer comes from the
 * service or from the watchdog. A show call stores the game's callback in State and hands the
 * service a small lambda holding the id. That lambda or Tick then calls EndRewarded or
 * EndInterstitial, which runs the callback at most once. The two kinds are tracked apart, so one
 * of each may be open together.
 */
#include "game/ads/GuardedMediation.h"

#include <utility>

#include "engine/core/Log.h"

namespace game {

// Held by shared_ptr so that the lambdas given to the service can refer to it weakly: once the
// guard is gone, lock fails and a late answer does nothing.
struct GuardedMediation::State {
    // Shared by both kinds and not reset, so a late answer to a timed-out request cannot match a
    // newer one.
    uint64_t nextId = 1;
    uint64_t rewardedId = 0;  // 0: none open
    double rewardedWaited = 0;
    std::function<void(bool)> rewardedDone;
    uint64_t interstitialId = 0;
    double interstitialWaited = 0;
    std::function<void()> interstitialClosed;

    void EndRewarded(uint64_t id, bool completed) {
        if (id == 0 || id != rewardedId) return;  // already ended (duplicate or after the watchdog)
        // The slot is freed and the callback moved out before it is called, because the callback
        // may request another ad, which must neither be refused nor wiped afterwards.
        rewardedId = 0;
        auto done = std::move(rewardedDone);
        rewardedDone = nullptr;
        if (done) done(completed);
    }
    void EndInterstitial(uint64_t id) {
        if (id == 0 || id != interstitialId) return;
        interstitialId = 0;
        auto closed = std::move(interstitialClosed);
        interstitialClosed = nullptr;
        if (closed) closed();
    }
};

GuardedMediation::GuardedMediation(AdMediationService& inner, AdTimeouts timeouts)
    : inner_(inner), timeouts_(timeouts), state_(std::make_shared<State>()) {}

GuardedMediation::~GuardedMediation() = default;

void GuardedMediation::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    inner_.Initialize();
}

void GuardedMediation::ShowBanner(BannerPosition position, BannerType type) {
    inner_.ShowBanner(position, type);
}
void GuardedMediation::HideBanner() {
    inner_.HideBanner();
}
bool GuardedMediation::IsRewardedVideoAvailable() const {
    return !rewardedOpen() && inner_.IsRewardedVideoAvailable();
}
bool GuardedMediation::IsInterstitialAvailable() const {
    return !interstitialOpen() && inner_.IsInterstitialAvailable();
}
bool GuardedMediation::rewardedOpen() const {
    return state_->rewardedId != 0;
}
bool GuardedMediation::interstitialOpen() const {
    return state_->interstitialId != 0;
}

void GuardedMediation::ShowRewardedVideo(std::function<void(bool)> onComplete) {
    State& s = *state_;
    if (s.rewardedId != 0) {
        engine::Log::Warning(
            "ads: a rewarded video is already showing; the new request ends without a reward");
        if (onComplete) onComplete(false);
        return;
    }
    const uint64_t id = s.nextId++;
    // Recorded before the service is called: it may answer inside the call, and EndRewarded
    // ignores an id that is not the open one.
    s.rewardedId = id;
    s.rewardedWaited = 0;
    s.rewardedDone = std::move(onComplete);
    std::weak_ptr<State> weak = state_;
    inner_.ShowRewardedVideo([weak, id](bool completed) {
        if (auto st = weak.lock()) st->EndRewarded(id, completed);
    });
}

void GuardedMediation::ShowInterstitial(std::function<void()> onClosed) {
    State& s = *state_;
    if (s.interstitialId != 0) {
        engine::Log::Warning("ads: an interstitial is already showing; the new request ends at once");
        if (onClosed) onClosed();
        return;
    }
    const uint64_t id = s.nextId++;
    s.interstitialId = id;
    s.interstitialWaited = 0;
    s.interstitialClosed = std::move(onClosed);
    std::weak_ptr<State> weak = state_;
    inner_.ShowInterstitial([weak, id] {
        if (auto st = weak.lock()) st->EndInterstitial(id);
    });
}

void GuardedMediation::Tick(double seconds) {
    // Keep the state alive even if a callback tears the guard down.
    std::shared_ptr<State> s = state_;
    if (s->interstitialId != 0) {
        s->interstitialWaited += seconds;
        // With the default 30 s and ticks of 0.5 s, the request ends on its 60th tick.
        if (s->interstitialWaited >= timeouts_.interstitialSeconds) {
            engine::Log::Warning("ads: the interstitial was not closed in time; going on without it");
            s->EndInterstitial(s->interstitialId);
        }
    }
    if (s->rewardedId != 0) {
        s->rewardedWaited += seconds;
        if (s->rewardedWaited >= timeouts_.rewardedSeconds) {
            engine::Log::Warning("ads: the rewarded video gave no result in time; no reward");
            s->EndRewarded(s->rewardedId, false);
        }
    }
}

}  // namespace game
