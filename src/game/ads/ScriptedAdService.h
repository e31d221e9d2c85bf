#pragma once
// An ad service for tests and scripted runs: both services in one, doing nothing by itself. The test
// sets readiness, reads what the game asked for, and ends open requests when it chooses. It keeps
// no ending rules of its own (the guards in AdServices do): ending a request it no longer holds is
// allowed, so a test can play a service that answers twice or too late.
#include <functional>
#include <string>
#include <vector>

#include "game/ads/AdMediationService.h"
#include "game/ads/RewardedPlacementService.h"

namespace game {

class ScriptedAdService final : public AdMediationService, public RewardedPlacementService {
  public:
    // Readiness, set by the test.
    bool rewardedAvailable = false;
    bool interstitialAvailable = false;
    std::vector<std::string> readyPlacements;  // ids for which IsReady is true

    // What the game did.
    int initializeCalls = 0;
    int bannerShows = 0;
    int bannerHides = 0;
    bool bannerVisible = false;
    BannerPosition bannerPosition = BannerPosition::Top;
    BannerType bannerType = BannerType::Banner;
    int rewardedShows = 0;
    int interstitialShows = 0;
    std::vector<std::string> placementShows;  // ids passed to Show, in order

    // AdMediationService
    void Initialize() override { ++initializeCalls; }
    void ShowBanner(BannerPosition position, BannerType type) override;
    void HideBanner() override;
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo(std::function<void(bool)> onComplete) override;
    bool IsInterstitialAvailable() const override { return interstitialAvailable; }
    void ShowInterstitial(std::function<void()> onClosed) override;
    // RewardedPlacementService
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId, ShowOptions options) override;

    // Requests shown and not yet ended by the test.
    bool rewardedOpen() const { return rewardedOpen_; }
    bool interstitialOpen() const { return interstitialOpen_; }
    bool placementOpen() const { return placementOpen_; }
    // End the latest request of a kind (the callback is kept: calling again answers again).
    void CompleteRewarded(bool completed);
    void CloseInterstitial();
    void FinishPlacement(ShowResult result);

  private:
    std::function<void(bool)> rewarded_;
    std::function<void()> interstitial_;
    std::function<void(ShowResult)> placement_;
    bool rewardedOpen_ = false, interstitialOpen_ = false, placementOpen_ = false;
};

}  // namespace game
