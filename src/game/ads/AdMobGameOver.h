#pragma once
// The ad placements of the results screen ("GameOver"): top banner, and a rewarded-video button granting
// 20 decorations per completed video (see BannerRewardPlacement).
#include "engine/core/ClassInfo.h"
#include "game/ads/BannerRewardPlacement.h"

namespace game {

class AdMobGameOver : public BannerRewardPlacement {
    ENGINE_COMPONENT(AdMobGameOver)
};

}  // namespace game
