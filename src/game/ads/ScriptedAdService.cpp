/*
 * Records what the game asks for and holds the callback until the test ends the request. Each kind
 * of request has one slot, so a second show replaces the first callback, which can then no longer
 * be answered. Showing does not look at readiness: a request opens even when its flag or id list
 * says it is unavailable.
 */
#include "game/ads/ScriptedAdService.h"

#include <algorithm>

namespace game {

void ScriptedAdService::ShowBanner(BannerPosition position, BannerType type) {
    ++bannerShows;
    bannerVisible = true;
    bannerPosition = position;
    bannerType = type;
}

void ScriptedAdService::HideBanner() {
    ++bannerHides;
    bannerVisible = false;
}

void ScriptedAdService::ShowRewardedVideo(std::function<void(bool)> onComplete) {
    ++rewardedShows;
    rewarded_ = std::move(onComplete);
    rewardedOpen_ = true;
}

void ScriptedAdService::ShowInterstitial(std::function<void()> onClosed) {
    ++interstitialShows;
    interstitial_ = std::move(onClosed);
    interstitialOpen_ = true;
}

bool ScriptedAdService::IsReady(std::string_view placementId) const {
    return std::find(readyPlacements.begin(), readyPlacements.end(), placementId) != readyPlacements.end();
}

void ScriptedAdService::Show(std::string_view placementId, ShowOptions options) {
    // Copies the id into a string, since the view's text may be gone when the test reads the list.
    placementShows.emplace_back(placementId);
    placement_ = std::move(options.resultCallback);
    placementOpen_ = true;
}

void ScriptedAdService::CompleteRewarded(bool completed) {
    // Cleared before the callback runs: a request started inside it sets the flag again and must
    // stay open.
    rewardedOpen_ = false;
    if (rewarded_) {
        auto cb = rewarded_;  // the callback may start a new request, replacing rewarded_
        cb(completed);
    }
}

void ScriptedAdService::CloseInterstitial() {
    interstitialOpen_ = false;
    if (interstitial_) {
        auto cb = interstitial_;
        cb();
    }
}

void ScriptedAdService::FinishPlacement(ShowResult result) {
    placementOpen_ = false;
    if (placement_) {
        auto cb = placement_;
        cb(result);
    }
}

}  // namespace game
