#pragma once
// The desktop stand-in for both ad services: house ads drawn by the platform from overlay().
// - Banner: a strip across the top (or bottom) of the output; smart banners are 32, 50 or 90 px
//   high for outputs up to 400, up to 720 and above 720 px high.
// - Interstitial: a full-screen panel whose close button works after `interstitialCloseAfter`
//   seconds; closing it ends the request (closed).
// - Rewarded video (either service): a full-screen panel counting `rewardedLength` seconds down.
//   Its close button works at once; closing before the end grants nothing (completed false, or
//   Skipped). When the count runs out the video ends by itself, completed (or Finished).
// Readiness: each kind has a fill flag (settings, or ApplySetting from the command line); nothing
// is available before Initialize (the placements service needs none), nor while a panel shows.
// A show request that is not available ends at once (completed false, closed, or Failed).
//
// The host calls Tick(real seconds) once per displayed frame, SetScreenSize on resize, and offers
// every pointer press to HandlePress first; a press it takes must not reach the game.
// Its texts come from the strings file given with SetStrings, in the language chosen then and
// again after a change (at the next Tick); without one they are English.
// It keeps its own setting "ads.consent" (int, 0 = house ads only, nothing personalised) in the
// saved progress store, written on first Initialize while absent.
#include <functional>
#include <string>
#include <string_view>

#include "engine/store/Store.h"
#include "engine/ui/Strings.h"
#include "game/ads/AdMediationService.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/RewardedPlacementService.h"

namespace game {

class HouseAdService final : public AdMediationService, public RewardedPlacementService {
  public:
    struct Settings {
        bool bannerFill = true;
        bool interstitialFill = true;
        bool rewardedFill = true;
        float interstitialCloseAfter = 3;  // seconds
        float rewardedLength = 15;         // seconds
    };
    // Applies one "name=value" setting: fill=all|none, banner=0|1, interstitial=0|1, rewarded=0|1,
    // interstitial-close=SECONDS, rewarded-length=SECONDS. On a bad one returns false with a message
    // naming it in *error and changes nothing.
    static bool ApplySetting(std::string_view nameEqualsValue, Settings& settings, std::string* error);

    HouseAdService(engine::Store& store, Settings settings);
    HouseAdService(const HouseAdService&) = delete;
    HouseAdService& operator=(const HouseAdService&) = delete;

    Settings& settings() { return settings_; }
    void SetScreenSize(int width, int height);
    void SetStrings(const engine::Strings* strings);
    void Tick(double seconds);
    // A press at output pixel (x, y): true when the ads took it (a panel is showing, or it hit the
    // banner); a press on an enabled close button closes the panel.
    bool HandlePress(float x, float y);
    const AdOverlay& overlay() const { return overlay_; }
    bool panelShowing() const { return overlay_.panel.kind != AdOverlay::PanelKind::None; }

    // AdMediationService
    void Initialize() override;
    void ShowBanner(BannerPosition position, BannerType type) override;
    void HideBanner() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(std::function<void(bool)> onComplete) override;
    bool IsInterstitialAvailable() const override;
    void ShowInterstitial(std::function<void()> onClosed) override;
    // RewardedPlacementService
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId, ShowOptions options) override;

  private:
    struct Text {
        const char* key;
        const char* english;
    };
    void OpenPanel(AdOverlay::PanelKind kind, Text title, Text body);
    void Layout();
    void ShowCountdown();
    void WriteTexts();  // the banner's and the panel's in the language now chosen
    std::string_view Say(Text t) const;
    void EndPanel(bool watchedToEnd);

    engine::Store& store_;
    Settings settings_;
    AdOverlay overlay_;
    bool initialized_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Top;
    BannerType bannerType_ = BannerType::SmartBanner;
    int width_ = 1280, height_ = 720;
    double panelElapsed_ = 0;
    const engine::Strings* strings_ = nullptr;
    uint32_t stringsGeneration_ = 0;
    Text title_{"", ""}, body_{"", ""};
    int32_t countdownShown_ = -1;  // the whole seconds the countdown says, -1 for none
    // The open panel's ending: exactly one of these is set while a panel shows.
    std::function<void(bool)> rewardedDone_;
    std::function<void()> interstitialClosed_;
    std::function<void(ShowResult)> placementDone_;
};

}  // namespace game
