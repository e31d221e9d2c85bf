#pragma once
// Command-line options of `sortie`, parsed strictly: an unknown flag or a bad value is an error
// that names it.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sortie {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    std::string command = "play";  // play | sim | check | restore-progress
    std::string scene;             // sim: scene to start (default main)
    int64_t frames = 600;
    float dt = 1.0f / 60.0f;
    uint64_t seed = 1;
    std::string input, store, trace, record, replay, screenshot, font, pilot;
    bool verify = false;
    bool fullscreen = false;
    bool muted = false;
    std::vector<std::string> dataDirs;   // --data DIR, first wins
    std::vector<std::string> sets;       // OBJECT.Component.field=VALUE
    std::vector<std::string> adFlags;    // --ads KEY=VALUE
    std::vector<std::string> storeSets;  // --store-int KEY=N / --store-float KEY=X, before the scene loads
    std::string untilScene;              // sim: stop one frame after this scene has loaded
    std::string summary;                 // sim: write a JSON summary of the run here
    std::string logLevel;                // --log: the debug log's lowest level shown ("": info)
    int width = 1280, height = 720;
    bool sizeGiven = false;
    bool framesGiven = false;
};

// Throws UsageError with a message naming the flag.
Options ParseOptions(int argc, char** argv);
const char* UsageText();

// The data folders, first wins: --data DIRs, then SORTIE_DATA or the data folder next to the build.
std::vector<std::string> DataRoots(const Options& o, const char* argv0);

}  // namespace sortie
