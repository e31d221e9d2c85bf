#pragma once
// Player settings, kept in settings.yaml in the user's config folder (not in the saved progress
// store, so clearing progress keeps them):
//
//   volume: 0.8        # master volume 0..1
//   muted: false
//   fullscreen: false
//   fontPath: ""       # a font file to use instead of the one fontconfig finds
//   vsync: true
//   dt: 0.0166666675   # logic step in seconds, 0.001..0.1
//   screenShake: true  # the camera shakes on hits and blasts (drawn only: play is the same)
//   language: ""       # ko or en; "" follows the system's preferred language
//   keyTurnLeft: Q     # the keys that turn and fly beside the arrows (SDL's key names; never
//   keyTurnRight: E    #   one of the game's fixed keys such as D, and three different ones)
//   keyFly: W
//   windowX: 120       # the window's last place and size (written once the window has closed)
//   windowY: 80
//   windowWidth: 1280
//   windowHeight: 720
//
// A missing file means defaults. A broken file (bad YAML, a wrong value, an unknown key) gives one
// message per problem, "FILE:LINE:COLUMN: FIELD: what", keeps the good values and the defaults for
// the rest, and is left untouched until the player changes a setting: Save writes only then.
#include <string>
#include <vector>

#include "engine/core/Notices.h"

namespace platform {

class Settings {
  public:
    struct Values {
        float volume = 1.0f;
        bool muted = false;
        bool fullscreen = false;
        std::string fontPath;
        bool vsync = true;
        float dt = 1.0f / 60.0f;
        bool screenShake = true;
        std::string language;  // "", "ko" or "en"
        std::string keyTurnLeft = "Q", keyTurnRight = "E", keyFly = "W";
        int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;  // size 0: never saved
        bool operator==(const Values&) const = default;
    };

    // Never throws: problems are in problems().
    static Settings Load(const std::string& path);
    // Reads settings text (for tests and for Load); `fileName` is what messages name.
    static Settings Parse(const std::string& text, const std::string& fileName);

    const Values& values() const { return values_; }
    const std::vector<std::string>& problems() const { return problems_; }
    // Where each problem is, for the player: "FILE:LINE", or "FILE" for the whole file.
    const std::vector<std::string>& problemPlaces() const { return problemPlaces_; }
    // The window's notice for the problems: where the first is and how many more there are (none
    // when there are no problems).
    engine::NoticeText ProblemsNotice() const;
    const std::string& path() const { return path_; }

    // Each setter clamps into the field's range and marks the settings changed when the value
    // differs from the current one.
    void SetVolume(float volume);
    void SetMuted(bool muted);
    void SetFullscreen(bool fullscreen);
    void SetFontPath(std::string path);
    void SetVsync(bool vsync);
    void SetDt(float dt);
    void SetScreenShake(bool on);
    // Key names as SDL spells them; the caller checks that they can be bound.
    void SetLanguage(std::string code);  // "", "ko" or "en"
    void SetKeys(std::string turnLeft, std::string turnRight, std::string fly);
    void SetWindow(int x, int y, int width, int height);
    bool changed() const { return changed_; }

    // Writes the file (creating its folder, replacing it atomically) when a setting changed since
    // the load or the last save; does nothing otherwise. False with `error` set on failure (also
    // for settings without a file: no config folder).
    bool Save(std::string* error = nullptr);

    // The YAML text Save writes.
    std::string ToText() const;

    static constexpr float kMinDt = 0.001f;
    static constexpr float kMaxDt = 0.1f;
    static constexpr int kMaxWindow = 32768;

  private:
    Values values_;
    std::vector<std::string> problems_;
    std::vector<std::string> problemPlaces_;  // one for each problem
    std::string path_;
    bool changed_ = false;
};

}  // namespace platform
