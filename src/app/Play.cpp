/*
 * Starts a session in the window: it checks the options, gathers folders, settings, font and
 * notices into the app's options, and then runs the app with a PlayHost beside it. Bad options are
 * thrown as UsageError before the app is built. A replay brings its own scene, time step and seed,
 * and its progress stays apart from the player's. Without SDL, playing becomes a headless run
 * through RunSim. The command that restores kept progress also lives here, in one form with the
 * user's folders and one without.
 */
#include "app/Play.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/ProgressCopy.h"
#include "app/Sim.h"

#if defined(SORTIE_HAS_SDL) && !defined(__EMSCRIPTEN__)
#include "app/PlayHost.h"
#include "game/GameClasses.h"
#include "platform/headless/Replay.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/Settings.h"
#include "platform/sdl/UserPaths.h"
#endif

namespace sortie {

#ifndef __EMSCRIPTEN__  // the browser build plays through PlayWeb.cpp
namespace {

// Whether any data root has the scene.
bool SceneExists(const std::vector<std::string>& roots, const std::string& scene) {
    // With an error code, a folder that is missing or cannot be read counts as not having the
    // scene instead of throwing.
    std::error_code ec;
    for (const auto& r : roots)
        if (std::filesystem::is_regular_file(std::filesystem::path(r) / "scenes" / (scene + ".yaml"), ec))
            return true;
    return false;
}

// For error messages. A scene present in two roots is named twice, and a root without a scenes
// folder adds nothing, since the iterator then starts at its end.
std::string SceneList(const std::vector<std::string>& roots) {
    std::string names;
    std::error_code ec;
    for (const auto& r : roots) {
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(r) / "scenes", ec)) {
            if (e.path().extension() != ".yaml") continue;
            if (!names.empty()) names += ", ";
            names += e.path().stem().string();
        }
    }
    return names.empty() ? "none" : names;
}

}  // namespace
#endif

#if defined(SORTIE_HAS_SDL) && !defined(__EMSCRIPTEN__)

int RunPlay(const Options& o, const std::vector<std::string>& roots, const char*) {
    std::optional<platform::Replay> replay;
    if (!o.replay.empty()) replay = platform::Replay::Load(o.replay);
    if (o.verify)
        throw UsageError("--verify: replays are verified headless (sortie sim --replay FILE --verify)");

    // A replay's own scene wins over --scene, because its events fit no other.
    const std::string scene = replay ? replay->scene : (o.scene.empty() ? "main" : o.scene);
    // The last root is the one that does not come from --data, so the message names it in full. It
    // is read with back(), so roots must not be empty.
    if (!SceneExists(roots, scene))
        throw UsageError("no scene \"" + scene + "\" in " + roots.back() + "/scenes" +
                         (roots.size() > 1 ? " or the --data folders" : "") +
                         " (scenes there: " + SceneList(roots) + "); choose one with --scene NAME");
    if (replay && !o.pilot.empty()) throw UsageError("--pilot and --replay cannot be used together");
    // A replay is exempt because its recorded length serves as the frame count.
    if (!o.screenshot.empty() && !o.framesGiven && !replay)
        throw UsageError("--screenshot: needs --frames N (the logic frame to draw)");

    game::HouseAdService::Settings ads;
    for (const auto& flag : o.adFlags) {
        size_t start = 0;
        // One flag may hold several settings: "a=1,b=2" is applied as "a=1" and then "b=2". The <=
        // also passes on the empty piece after a trailing comma, so ApplySetting gets to judge it.
        while (start <= flag.size()) {
            size_t comma = flag.find(',', start);
            std::string one =
                flag.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            std::string error;
            if (!game::HouseAdService::ApplySetting(one, ads, &error)) throw UsageError("--ads: " + error);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }

    // Without a data or config folder the game still plays: progress stays in memory (the store
    // says so) and settings are not saved.
    platform::UserPaths paths = platform::UserPaths::Resolve();
    if (!paths.dataProblem.empty()) std::fprintf(stderr, "sortie: %s\n", paths.dataProblem.c_str());
    platform::Settings settings = paths.config.empty()
                                      ? platform::Settings::Parse("", "")
                                      : platform::Settings::Load(paths.config + "/settings.yaml");
    for (const auto& p : settings.problems()) std::fprintf(stderr, "sortie: %s (default used)\n", p.c_str());
    // Notices for the window, in the order they are shown. The language is not known yet: the
    // window writes them in the one the settings (or the system) choose.
    std::vector<engine::NoticeText> notices;
    if (!paths.configProblem.empty()) {
        std::fprintf(stderr, "sortie: %s; playing with the default settings, which are not kept\n",
                     paths.configProblem.c_str());
        // A notice holds a text key and its values instead of finished words. The folder is named
        // when one was tried.
        notices.push_back(paths.configTried.empty()
                              ? engine::NoticeText("notice.noConfigHome")
                              : engine::NoticeText("notice.noConfigFolder", {{"folder", paths.configTried}}));
    }

    platform::SdlApp::Options ao;
    ao.dataRoots = roots;
    ao.registerClasses = game::RegisterGameClasses;
    ao.scene = scene;
    // A replay starts from its own recorded progress and must not overwrite the player's.
    ao.storePath = !o.store.empty()               ? o.store
                   : replay || paths.data.empty() ? std::string()
                                                  : paths.data + "/progress.db";
    // A replay also has an empty path, but on purpose, so it gives no warning.
    if (ao.storePath.empty() && !replay && o.store.empty()) {
        std::fprintf(stderr, "sortie: this session's progress is kept in memory and is not being saved\n");
        ao.memoryOnlyReason =
            paths.dataProblem.empty() ? "there is no folder to save the progress in" : paths.dataProblem;
    }
    std::string fontNotice;
    // --font goes before the font in the settings. The second argument tells where the name came
    // from.
    ao.fontFile = !o.font.empty() ? platform::FontFinder::Find(o.font, "--font", &fontNotice)
                                  : platform::FontFinder::Find(settings.values().fontPath,
                                                               "settings.yaml fontPath", &fontNotice);
    if (!fontNotice.empty()) {
        notices.push_back(
            {"notice.noKoreanFont", {{"font", std::filesystem::path(ao.fontFile).filename().string()}}});
        // The full message goes to the terminal; the window's notice carries just the font's file
        // name.
        std::fprintf(stderr, "sortie: %s\n", fontNotice.c_str());
    }
    ao.dt = replay ? replay->dt : settings.values().dt;
    ao.seed = replay ? replay->seed : o.seed;
    ao.width = o.width;
    ao.height = o.height;
    // Without --size the window comes back as it was left.
    if (const platform::Settings::Values& v = settings.values();
        !o.sizeGiven && v.windowWidth > 0 && v.windowHeight > 0) {
        // Taken when both saved sizes are above zero; otherwise the size from the options stands.
        // The position comes along with the size, and placed marks it as set.
        ao.width = v.windowWidth;
        ao.height = v.windowHeight;
        ao.placed = true;
        ao.x = v.windowX;
        ao.y = v.windowY;
    }
    ao.fullscreen = o.fullscreen;
    ao.muted = o.muted;
    // --frames also overrides a replay's length; 0 stands for no count given.
    ao.frames = o.framesGiven ? static_cast<uint64_t>(o.frames) : (replay ? replay->frames : 0);
    ao.screenshot = o.screenshot;
    ao.printTimes = o.framesGiven;

    // Worked out before ao is moved into the app below. With no progress file there is nothing to
    // keep a copy of.
    const std::string copyPath = ao.storePath.empty() ? std::string() : ProgressCopy::PathFor(ao.storePath);
    // The values follow the order of the fields in PlayHost::Config; several are strings, so
    // swapping two of those fields would still compile. The host gets a pointer to the local
    // replay, which is declared earlier and so outlives it.
    PlayHost host({ads, o.trace, replay ? &*replay : nullptr,
                   paths.data.empty() ? "" : paths.data + "/replays", copyPath, o.pilot});
    // Declared after the host it is given, so it is destroyed first. ao must not be read from here
    // on.
    platform::SdlApp app(std::move(ao), settings, host);
    // Problems in the settings are posted last, after the notices on folder and font.
    if (engine::NoticeText n = settings.ProblemsNotice(); !n.empty()) notices.push_back(std::move(n));
    for (auto& notice : notices) app.Post(std::move(notice));
    const int code = app.Run();
    if (!o.screenshot.empty()) std::printf("sortie: wrote %s\n", o.screenshot.c_str());
    return code;
}

int RunRestoreProgress(const Options& o) {
    // A given path is used without looking up the user's folders.
    if (!o.store.empty()) return ProgressCopy::Restore(o.store);
    const platform::UserPaths paths = platform::UserPaths::Resolve();
    if (paths.data.empty())
        throw UsageError("restore-progress: " + paths.dataProblem +
                         "; give the progress file with --store PATH");
    // The same file that RunPlay uses when no --store is given.
    return ProgressCopy::Restore(paths.data + "/progress.db");
}

#else

// This build does not look up user folders, so there is no default file to fall back on.
int RunRestoreProgress(const Options& o) {
    if (o.store.empty()) throw UsageError("restore-progress: give the progress file with --store PATH");
    return ProgressCopy::Restore(o.store);
}

#ifndef __EMSCRIPTEN__
int RunPlay(const Options& o, const std::vector<std::string>& roots, const char*) {
    // A build without SDL has no window: playing runs the opening scene headless.
    Options sim = o;
    // Changes a copy, since the caller's options are const; the other options reach RunSim as they
    // were given.
    sim.command = "sim";
    if (sim.scene.empty()) sim.scene = "main";
    if (!SceneExists(roots, sim.scene))
        throw UsageError("no scene \"" + sim.scene + "\" (scenes: " + SceneList(roots) +
                         "); choose one with --scene NAME");
    return RunSim(sim, roots);
}
#endif

#endif

}  // namespace sortie
