#pragma once
// The advertising mediation service as the game calls it: banner, interstitial and rewarded video.
//
// Contract every implementation keeps (GuardedMediation enforces the ending rules for the game):
// - Initialize makes the service ready; calls after the first do nothing.
// - A banner shown stays on screen, across scene loads, until HideBanner.
// - ShowRewardedVideo ends with exactly one call of `completed`: true only when the player earned
//   the reward (watched to the end), false otherwise (closed early, no fill, failure).
// - ShowInterstitial ends with exactly one call of `closed` once the interstitial is gone (also when
//   none could be shown).
// Callbacks may come later (from the host's ad tick or pointer routing) or at once, inside the call.
// All calls happen on the game's one thread.
#include <cstdint>
#include <functional>

namespace game {

enum class BannerPosition : uint8_t { Top, Bottom };
enum class BannerType : uint8_t { SmartBanner, Banner };

class AdMediationService {
  public:
    virtual ~AdMediationService() = default;
    virtual void Initialize() = 0;
    virtual void ShowBanner(BannerPosition position, BannerType type) = 0;
    virtual void HideBanner() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(std::function<void(bool completed)> onComplete) = 0;
    virtual bool IsInterstitialAvailable() const = 0;
    virtual void ShowInterstitial(std::function<void()> onClosed) = 0;
};

}  // namespace game
