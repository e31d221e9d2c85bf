// `sortie` in a browser: the window's game, with the page's files and font, driven by the
// browser's animation frames (platform/web). main() returns once the first scene is loaded; the
// page keeps the game running.
#ifdef __EMSCRIPTEN__
#include <cstdio>
#include <memory>

#include "app/Play.h"
#include "app/PlayHost.h"
#include "game/GameClasses.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/Settings.h"
#include "platform/web/WebLoop.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebVibration.h"

namespace sortie {

// Checks the options, loads the settings, fills a WebLoop::Session with settings, host and app,
// and hands it to WebLoop::Start. Bad options are thrown as UsageError before the session is made.
// The third parameter has no name because nothing here uses it.
int RunPlay(const Options& o, const std::vector<std::string>& roots, const char*) {
    platform::WebPage::InstallLog();
    if (!o.replay.empty() || !o.screenshot.empty() || !o.trace.empty())
        throw UsageError("the browser build plays only (no --replay, --screenshot or --trace)");
    game::HouseAdService::Settings ads;
    for (const auto& flag : o.adFlags) {
        size_t start = 0;
        // A flag holds settings separated by commas. In "a=1,b=2" the comma is at 3, so the first
        // pass applies "a=1" and the second starts at 4 and applies "b=2". An empty flag or a
        // trailing comma still hands ApplySetting an empty text, because start may equal the size.
        while (start <= flag.size()) {
            const size_t comma = flag.find(',', start);
            std::string error;
            if (!game::HouseAdService::ApplySetting(flag.substr(start, comma - start), ads, &error))
                throw UsageError("--ads: " + error);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    const std::string data = platform::WebPage::kDataFolder;
    // Settings, host and app live together on the heap, since the game goes on after this function
    // has returned and its locals are gone.
    auto session = std::make_unique<platform::WebLoop::Session>();
    session->settings = std::make_unique<platform::Settings>(
        platform::Settings::Load(std::string(platform::WebPage::kConfigFolder) + "/settings.yaml"));
    for (const auto& p : session->settings->problems()) engine::Log::Warning(p + " (default used)");

    platform::SdlApp::Options ao;
    ao.dataRoots = roots;
    ao.registerClasses = game::RegisterGameClasses;
    ao.scene = o.scene.empty() ? "main" : o.scene;
    ao.storePath = !o.store.empty() ? o.store : data + "/progress.db";
    ao.fontFile = platform::WebPage::kFont;
    ao.dt = session->settings->values().dt;
    ao.seed = o.seed;
    ao.muted = o.muted;
    ao.frames = o.framesGiven ? static_cast<uint64_t>(o.frames) : 0;
    ao.vibration = [] { return std::make_unique<platform::WebVibration>(); };

    session->host = std::make_unique<PlayHost>(PlayHost::Config{ads, "", nullptr, data + "/replays", "", ""});
    session->app = std::make_unique<platform::SdlApp>(std::move(ao), *session->settings, *session->host);
    // Posting needs the app, so the notice waits until here, while the log lines above go out
    // earlier.
    if (engine::NoticeText n = session->settings->ProblemsNotice(); !n.empty())
        session->app->Post(std::move(n));
    platform::WebLoop::Start(std::move(session));
    return 0;
}

}  // namespace sortie
#endif
