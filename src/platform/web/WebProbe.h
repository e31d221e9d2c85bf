#pragma once
// A read-only look at the running game, for the browser tests and the budgets script: the page
// reads it as Module.sortieState() (JSON). Costs nothing until asked.
//
//   scene, frame (logic frames run), paused, pausedByPlayer, objects,
//   store: every saved key with its value,
//   player: {active, heading} of the object tagged "Player" (heading: its world z turn, degrees),
//   target: whether the target marker (tagged "Target") is out,
//   texts: the active labels' texts, missingGlyphs: their characters the font does not cover,
//   labels: [{text, x, y, w, h}] where the last display frame put each label (output pixels,
//   origin top-left; asking turns the recording on, so the first answer may have none),
//   output: [width, height] in pixels, muted: the player's mute setting.
#include <string>

namespace platform {

class SdlApp;
class Settings;

class WebProbe {
  public:
    static std::string State(SdlApp& app, const Settings& settings, const std::string& fontFile);
};

}  // namespace platform
