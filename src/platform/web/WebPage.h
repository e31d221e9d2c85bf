#pragma once
// The game's side of the page (WebRuntime.js holds the other): where the browser build keeps its
// files, and the calls that tell the page what the game is doing.
//
// Files: the page mounts IndexedDB (IDBFS) at kSaveRoot and loads it before the game starts, so
// the saved progress, the settings and the kept replays read as plain files. The page copies that
// folder back to IndexedDB when something in it changed (it looks four times a second) and at once on
// SyncNow; a failure to store (quota, private mode) is shown on the page and the game plays on.
#include <string>

namespace platform {

class WebPage {
  public:
    static constexpr const char* kSaveRoot = "/sortie";
    static constexpr const char* kDataFolder = "/sortie/data";      // progress.db, replays/
    static constexpr const char* kConfigFolder = "/sortie/config";  // settings.yaml
    static constexpr const char* kGameData = "/data";               // the data package
    static constexpr const char* kFont = "/fonts/NanumGothic.ttf";  // bundled, cut to the game's text

    // Copies the save folder to IndexedDB now (the page coalesces overlapping requests).
    static void SyncNow();
    // The first frame is on screen: the page takes its loading screen down.
    static void FirstFrameShown();
    // The game cannot go on (a data error, a failed start): the page shows `message`.
    static void ShowFatal(const std::string& message);
    // Routes engine::Log to the browser console: warnings and errors only; information lines are
    // kept by the page (Module.sortieLog, the last 200) and not printed.
    static void InstallLog();
};

}  // namespace platform
