/*
 * Builds its class description once, from the base's shared template.
 */
#include "game/ads/AdmobMain.h"

namespace game {

const engine::ClassInfo& AdmobMain::Describe() {
    static const engine::ClassInfo info = DescribeAs<AdmobMain>("AdmobMain");
    return info;
}

}  // namespace game
