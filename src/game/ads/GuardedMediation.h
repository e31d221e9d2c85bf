#pragma once
// The mediation service as the game's components see it: forwards to a real service and makes its
// ending rules hold whatever that service does.
// - Initialize reaches the service once.
// - Each show request ends exactly once. A second end reported by the service is ignored; a request
//   made while one of the same kind is still open ends at once without a reward (completed false,
//   or closed).
// - Watchdog: a request still open after its timeout (Tick time) is ended by the guard — an
//   interstitial as closed, so the game goes on to the results screen; a rewarded video as not
//   completed, so nothing is granted. A warning goes to the log. The service's late answer is then
//   ignored.
// Service callbacks that arrive after the guard is gone are dropped.
#include <cstdint>
#include <functional>
#include <memory>

#include "game/ads/AdMediationService.h"

namespace game {

struct AdTimeouts {
    float interstitialSeconds = 30;  // an interstitial that never reports closed
    float rewardedSeconds = 180;     // a rewarded video that never reports its end
};

class GuardedMediation final : public AdMediationService {
  public:
    GuardedMediation(AdMediationService& inner, AdTimeouts timeouts);
    ~GuardedMediation() override;
    GuardedMediation(const GuardedMediation&) = delete;
    GuardedMediation& operator=(const GuardedMediation&) = delete;

    void Initialize() override;
    void ShowBanner(BannerPosition position, BannerType type) override;
    void HideBanner() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(std::function<void(bool completed)> onComplete) override;
    bool IsInterstitialAvailable() const override;
    void ShowInterstitial(std::function<void()> onClosed) override;

    // Advances the watchdogs by `seconds` (see AdServices for who calls it).
    void Tick(double seconds);
    bool rewardedOpen() const;
    bool interstitialOpen() const;
    const AdTimeouts& timeouts() const { return timeouts_; }
    void SetTimeouts(AdTimeouts t) { timeouts_ = t; }

  private:
    struct State;
    AdMediationService& inner_;
    AdTimeouts timeouts_;
    bool initialized_ = false;
    std::shared_ptr<State> state_;
};

}  // namespace game
