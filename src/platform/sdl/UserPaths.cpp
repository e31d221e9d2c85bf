/*
 * Chooses the data and config folders from the environment, then creates them. ChooseData and
 * ChooseConfig only decide, from values passed in, so they can be tried without touching the
 * environment or the disk. Resolve reads the variables, acts on the decisions and turns each
 * failure into a problem text instead of throwing it. The two folders are settled independently,
 * so one can fail while the other is used.
 */
#include "platform/sdl/UserPaths.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

// Null, empty and relative values all fail here; an empty string is caught because its first
// character is the terminator.
bool IsAbsoluteFolder(const char* value) {
    return value != nullptr && value[0] == '/';
}

// "/home/a//" becomes "/home/a", while "/" stays as it is, so the root never turns into an empty
// path.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Returns "" when the folder is there, else why not.
std::string MakeFolder(const std::string& path, const char* what) {
    // With the error code overload a failed creation is reported through ec and not thrown.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path))
        return std::string("cannot create the ") + what + " folder " + path + ": " +
               (ec ? ec.message() : std::string("not a folder"));
    return "";
}

}  // namespace

std::optional<UserPaths::DataChoice> UserPaths::ChooseData(const char* xdgDataHome, const char* home) {
    // Null and empty differ here: null leaves the choice to SDL, while "" falls through to the
    // HOME path below.
    if (xdgDataHome == nullptr || IsAbsoluteFolder(xdgDataHome)) {
        // SDL itself falls back to HOME when XDG_DATA_HOME is unset; it needs one of them.
        if (xdgDataHome == nullptr && !IsAbsoluteFolder(home)) return std::nullopt;
        return DataChoice{true, {}};
    }
    if (!IsAbsoluteFolder(home)) return std::nullopt;
    // With XDG_DATA_HOME "data" and HOME "/home/a/" this gives
    // "/home/a/.local/share/Sortie/sortie".
    return DataChoice{false, WithoutTrailingSlash(home) + "/.local/share/Sortie/sortie"};
}

std::optional<std::string> UserPaths::ChooseConfig(const char* xdgConfigHome, const char* home) {
    if (IsAbsoluteFolder(xdgConfigHome)) return WithoutTrailingSlash(xdgConfigHome) + "/sortie";
    if (IsAbsoluteFolder(home)) return WithoutTrailingSlash(home) + "/.config/sortie";
    return std::nullopt;
}

UserPaths UserPaths::Resolve() {
    const char* xdgData = std::getenv("XDG_DATA_HOME");
    const char* xdgConfig = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    UserPaths paths;

    std::optional<DataChoice> data = ChooseData(xdgData, home);
    if (!data) {
        paths.dataProblem = "no user data folder: XDG_DATA_HOME and HOME are unset, empty or relative";
    } else if (data->useSdl) {
        char* pref = SDL_GetPrefPath("Sortie", "sortie");
        if (pref == nullptr) {
            paths.dataProblem = std::string("no user data folder: ") + SDL_GetError();
        } else {
            paths.data = WithoutTrailingSlash(pref);
            // SDL allocated the string, so it is released with SDL_free once paths.data holds its
            // own copy.
            SDL_free(pref);
        }
    } else if (std::string why = MakeFolder(data->folder, "user data"); !why.empty()) {
        paths.dataProblem = why;
    } else {
        paths.data = data->folder;
    }

    // Without a config folder the game still plays, with the default settings.
    std::optional<std::string> config = ChooseConfig(xdgConfig, home);
    if (!config) {
        paths.configProblem = "no config folder: XDG_CONFIG_HOME and HOME are unset, empty or relative";
    } else if (std::string why = MakeFolder(*config, "config"); !why.empty()) {
        paths.configProblem = why;
        // Set only when a folder was chosen but could not be made, which tells this case from
        // having no candidate at all.
        paths.configTried = *config;
    } else {
        paths.config = *config;
    }
    return paths;
}

}  // namespace platform
