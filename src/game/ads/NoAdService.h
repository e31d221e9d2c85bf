#pragma once
// The services the game sees while no ad services are installed: nothing is ever available, banners
// are not shown, and every show request ends at once without a reward (rewarded: completed false;
// interstitial: closed; placement: Failed). Stateless.
#include "game/ads/AdMediationService.h"
#include "game/ads/RewardedPlacementService.h"

namespace game {

class NoAdService final : public AdMediationService, public RewardedPlacementService {
  public:
    void Initialize() override {}
    void ShowBanner(BannerPosition, BannerType) override {}
    void HideBanner() override {}
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo(std::function<void(bool)> onComplete) override;
    bool IsInterstitialAvailable() const override { return false; }
    void ShowInterstitial(std::function<void()> onClosed) override;
    bool IsReady(std::string_view) const override { return false; }
    void Show(std::string_view placementId, ShowOptions options) override;
};

}  // namespace game
