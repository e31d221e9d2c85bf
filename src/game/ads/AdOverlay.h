#pragma once
// What the desktop house-ad service wants on screen, for the platform to draw over everything else
// (DESIGN's draw step 10). Rects are output pixels, origin bottom-left, like the pointer.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace game {

struct AdOverlay {
    struct Banner {
        bool visible = false;
        engine::Rect rect{};
        std::string text;
    };
    enum class PanelKind : uint8_t { None, Interstitial, RewardedVideo };
    struct Panel {
        PanelKind kind = PanelKind::None;
        engine::Rect rect{};  // the whole output
        std::string title;
        std::string body;
        std::string countdown;      // "Reward in 12 s", "Close in 2 s"; empty when nothing counts
        float secondsLeft = 0;      // of the countdown shown
        bool closeEnabled = false;  // the close button takes clicks
        engine::Rect closeRect{};
        std::string closeLabel = "X";
    };
    Banner banner;
    Panel panel;
    // While a panel shows, the game's sound is muted and the game paused; the platform applies it.
    bool muteGame = false;
};

}  // namespace game
