/*
 * Builds its class description once, on first use, from the base's shared template.
 */
#include "game/ads/AdMobGameOver.h"

namespace game {

const engine::ClassInfo& AdMobGameOver::Describe() {
    static const engine::ClassInfo info = DescribeAs<AdMobGameOver>("AdMobGameOver");
    return info;
}

}  // namespace game
