/*
 * Connects a screen to the ad service: the banner goes up at the start, the button follows
 * availability frame by frame, and a video's result returns through a callback that pays into the
 * saved count.
 */
#include "game/ads/BannerRewardPlacement.h"

#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "game/ads/AdServices.h"
#include "game/progress/Roster.h"
#include "game/progress/SavedCount.h"

namespace game {

void BannerRewardPlacement::Start() {
    AdServices::Mediation(world()).Initialize();
    ShowSmartBanner();
}

void BannerRewardPlacement::Update() {
    if (engine::Button* b = rewardedButton.get())
        b->interactable = AdServices::Mediation(world()).IsRewardedVideoAvailable();
}

void BannerRewardPlacement::ShowSmartBanner() {
    AdServices::Mediation(world()).ShowBanner(BannerPosition::Top, BannerType::SmartBanner);
}

void BannerRewardPlacement::ShowRewardedVideo() {
    AdMediationService& ads = AdServices::Mediation(world());
    // The button's state dates from the last Update, so availability may have changed since.
    if (!ads.IsRewardedVideoAvailable()) return;
    // The service outlives the scene; the handler reaches this component only while it lives.
    engine::ComponentRef<BannerRewardPlacement> self(this);
    // The answer may come inside this call or many frames later.
    ads.ShowRewardedVideo([self](bool completed) {
        if (BannerRewardPlacement* p = self.get()) p->VideoComplete(completed);
    });
}

void BannerRewardPlacement::VideoComplete(bool completed) {
    if (!completed) return;
    // Two completed videos at 20 each add 40.
    AddToSavedInt(world().store(), kKeyDecoration, deco);
}

}  // namespace game
