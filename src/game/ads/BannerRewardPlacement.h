#pragma once
// What AdmobMain (hangar) and AdMobGameOver (results) share: before the first frame, initialise the
// mediation service and show a smart banner at the top; every frame, make `rewardedButton`
// interactable exactly when a rewarded video is available; ShowRewardedVideo (bound to that button)
// asks again and shows one with VideoComplete as its completion handler; VideoComplete(true) adds
// `deco` to the saved "decoration", VideoComplete(false) does nothing.
// Not registered itself: each twin describes the same fields and operations under its own name.
#include <cstdint>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"
#include "engine/ui/Button.h"

namespace game {

class BannerRewardPlacement : public engine::Component {
  public:
    engine::ComponentRef<engine::Button> rewardedButton;  // scene data
    int32_t deco = 20;  // decorations per completed video; fixed, not scene data

    void Start() override;
    void Update() override;
    void ShowSmartBanner();
    void ShowRewardedVideo();
    void VideoComplete(bool completed);

  protected:
    template <class T>
    static engine::ClassInfo DescribeAs(const char* name) {
        return engine::ClassBuilder<T>(name)
            .template Field<&BannerRewardPlacement::rewardedButton>("rewardedButton")
            .template Op<&BannerRewardPlacement::ShowSmartBanner>("ShowSmartBanner")
            .template Op<&BannerRewardPlacement::ShowRewardedVideo>("ShowRewardedVideo")
            .template Op<&BannerRewardPlacement::VideoComplete>("VideoComplete")
            .Build();
    }
};

}  // namespace game
