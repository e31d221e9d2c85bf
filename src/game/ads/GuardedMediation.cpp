#include "game/ads/GuardedMediation.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"

namespace game {
namespace {

// One open request of a kind (rewarded video or interstitial). Its end callback takes whether a
// rewarded video was completed; an interstitial's ignores it.
struct OpenRequest {
    uint64_t id = 0;  // 0: none open
    double waited = 0;
    std::function<void(bool)> end;

    void End(uint64_t which, bool completed) {
        if (which == 0 || which != id) return;  // already ended (duplicate or after the watchdog)
        id = 0;
        auto done = std::move(end);
        end = nullptr;
        if (done) done(completed);
    }
};

}  // namespace

// What the service's answers reach: shared, so that an answer after the guard is gone is dropped.
struct GuardedMediation::State : std::enable_shared_from_this<State> {
    uint64_t nextId = 1;
    OpenRequest rewarded;
    OpenRequest interstitial;

    // Opens the request of `kind` unless one is open already (then `end` runs at once, not
    // completed, after the warning); the service's answer to `show` ends it, unless it ended before.
    template <typename Show>
    void Open(OpenRequest State::*kind, std::function<void(bool)> end, const char* busyWarning, Show show) {
        OpenRequest& request = this->*kind;
        if (request.id != 0) {
            engine::Log::Warning(busyWarning, {"notice.adFailed"});
            if (end) end(false);
            return;
        }
        const uint64_t id = nextId++;
        request.id = id;
        request.waited = 0;
        request.end = std::move(end);
        std::weak_ptr<State> weak = weak_from_this();
        show([weak, kind, id](bool completed) {
            if (auto st = weak.lock()) ((*st).*kind).End(id, completed);
        });
    }
};

namespace {

// Advances an open request's watchdog; ends it (not completed) with the warning once it is due.
void Watch(OpenRequest& request, double seconds, float timeout, const char* warning) {
    if (request.id == 0) return;
    request.waited += seconds;
    if (request.waited < timeout) return;
    engine::Log::Warning(warning, {"notice.adFailed"});
    request.End(request.id, false);
}

}  // namespace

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
    return state_->rewarded.id != 0;
}
bool GuardedMediation::interstitialOpen() const {
    return state_->interstitial.id != 0;
}

void GuardedMediation::ShowRewardedVideo(std::function<void(bool)> onComplete) {
    state_->Open(&State::rewarded, std::move(onComplete),
                 "ads: a rewarded video is already showing; the new request ends without a reward",
                 [this](std::function<void(bool)> answer) { inner_.ShowRewardedVideo(std::move(answer)); });
}

void GuardedMediation::ShowInterstitial(std::function<void()> onClosed) {
    std::function<void(bool)> end;
    if (onClosed) end = [closed = std::move(onClosed)](bool) { closed(); };
    state_->Open(&State::interstitial, std::move(end),
                 "ads: an interstitial is already showing; the new request ends at once",
                 [this](std::function<void(bool)> answer) {
                     inner_.ShowInterstitial([answer = std::move(answer)] { answer(false); });
                 });
}

void GuardedMediation::Tick(double seconds) {
    // Keep the state alive even if a callback tears the guard down.
    std::shared_ptr<State> s = state_;
    Watch(s->interstitial, seconds, timeouts_.interstitialSeconds,
          "ads: the interstitial was not closed in time; going on without it");
    Watch(s->rewarded, seconds, timeouts_.rewardedSeconds,
          "ads: the rewarded video gave no result in time; no reward");
}

}  // namespace game
