#pragma once
// A rewarded-video button of the second ad service, on an object that carries a Button. Before the
// first frame it takes that button and adds ShowAd to its click handlers; every frame it makes the
// button interactable exactly when the placement named by `placementId` is ready. ShowAd always
// shows the placement "rewardedVideo" (whatever `placementId` holds). The result: Finished adds
// `BonusDecoratiion` (10) to the saved "decoration" and logs "Video completed - Offer a reward to
// the player"; Skipped logs the warning "Video was skipped - Do NOT reward the player"; Failed logs
// the error "Video failed to show". Without a button on its object it does nothing.
#include <cstdint>
#include <string>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"
#include "engine/ui/Button.h"
#include "game/ads/RewardedPlacementService.h"

namespace game {

class VideoAdButton : public engine::Component {
    ENGINE_COMPONENT(VideoAdButton)
  public:
    std::string placementId = "rewardedVideo";  // scene data; used only for the readiness check
    int32_t BonusDecoratiion = 10;              // fixed, not scene data

    void Start() override;
    void Update() override;
    void ShowAd();
    // The placement's result callback (called by the ad service, not by name).
    void HandleShowResult(ShowResult result);

  private:
    engine::ComponentRef<engine::Button> m_Button;
};

}  // namespace game
