#pragma once
// The ad placements of the hangar ("main"): top banner, and a rewarded-video button granting
// 20 decorations per completed video (see BannerRewardPlacement).
#include "engine/core/ClassInfo.h"
#include "game/ads/BannerRewardPlacement.h"

namespace game {

class AdmobMain : public BannerRewardPlacement {
    ENGINE_COMPONENT(AdmobMain)
};

}  // namespace game
