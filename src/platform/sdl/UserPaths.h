#pragma once
// The user's folders: saved progress (data) and player settings (config).
//
// Data comes from SDL_GetPrefPath("Sortie", "sortie"). On Linux SDL builds it from XDG_DATA_HOME
// without checking it: set but empty it would give "/Sortie/sortie/" (the filesystem root), and
// relative it would land in the working folder. So a set-but-empty or relative XDG_DATA_HOME is
// ignored and the folder is $HOME/.local/share/Sortie/sortie instead, as if it were unset.
// Config is $XDG_CONFIG_HOME/sortie, or $HOME/.config/sortie, with the same guard.
// Folder paths carry no trailing slash.
#include <optional>
#include <string>
#include <vector>

namespace platform {

class UserPaths {
  public:
    std::string data;           // "" when there is none: progress is then kept in memory only
    std::string config;         // "" when there is none: settings are then not saved
    std::string dataProblem;    // why data is "", for the player ("" when there is a folder)
    std::string configProblem;  // why config is "", likewise
    std::string configTried;    // the config folder that could not be made ("" when none was found)

    // The decision for the data folder given XDG_DATA_HOME and HOME (null: unset). `useSdl`:
    // the environment is sound and SDL's own path applies; otherwise `folder` is the fallback.
    // No usable folder at all (HOME also unset or relative while the guard is needed): nullopt.
    struct DataChoice {
        bool useSdl;
        std::string folder;  // "" when useSdl
    };
    static std::optional<DataChoice> ChooseData(const char* xdgDataHome, const char* home);
    // The config folder from XDG_CONFIG_HOME and HOME; nullopt when neither is usable.
    static std::optional<std::string> ChooseConfig(const char* xdgConfigHome, const char* home);

    // Reads the environment, asks SDL where it must, and creates both folders. A folder that cannot
    // be found or made is left "" with a problem naming the variables or the folder: the game still
    // plays without it.
    static UserPaths Resolve();
};

}  // namespace platform
