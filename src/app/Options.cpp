/*
 * Turns the command line into an Options value and works out which folders data is read from.
 * ParseOptions makes one pass over the arguments, checks each value as it is taken, and tests
 * combinations of flags only at the end. Whatever it refuses leaves as a UsageError, which RunApp
 * prints above the usage text. DataRoots then takes the parsed folders and adds one fallback root
 * after them.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/headless/InputEvent.h"

#include "engine/core/Log.h"

namespace sortie {
namespace {

// Accepts a whole decimal number within min and max, both included. The end pointer catches
// trailing text such as "12x", and the empty string needs its own test because strtoll reads it as
// 0 without complaint.
int64_t ParseInt(const std::string& flag, const std::string& v, int64_t min, int64_t max) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a stale value would make
    // a good number fail.
    errno = 0;
    long long n = std::strtoll(v.c_str(), &end, 10);
    if (v.empty() || *end || errno || n < min || n > max)
        throw UsageError(flag + ": expected a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", got \"" + v + "\"");
    return n;
}

float ParseSeconds(const std::string& flag, const std::string& v) {
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    // The range is above 0 and up to 1 inclusive: "0.02" and "1" pass, "0" and "1.5" do not. NaN
    // needs the isfinite test, since both comparisons are false for it.
    if (v.empty() || *end || !std::isfinite(f) || f <= 0 || f > 1)
        throw UsageError(flag + ": expected seconds per frame between 0 and 1, got \"" + v + "\"");
    return f;
}

}  // namespace

const char* UsageText() {
    return "usage:\n"
           "  sortie [--scene NAME] [--data DIR] [--store PATH] [--font FILE] [--fullscreen] [--mute]\n"
           "         [--size WxH] [--frames N [--screenshot FILE]] [--replay FILE] [--trace FILE]\n"
           "         [--ads SETTING=VALUE[,SETTING=VALUE...]] [--log LEVEL]         play in a window\n"
           "  sortie sim --scene NAME [--frames N] [--dt S] [--seed N] [--input FILE] [--store PATH]\n"
           "         [--trace FILE] [--data DIR] [--set OBJECT.Component.field=VALUE ...]\n"
           "         [--record FILE | --replay FILE --verify] [--pilot bot|soak] [--until-scene NAME]\n"
           "         [--summary FILE] [--store-int KEY=N] [--store-float KEY=X]\n"
           "         [--log debug|info|warning|error]                                run headless\n"
           "  sortie check [--data DIR]                                             validate the data\n"
           "  sortie restore-progress [--store PATH]      bring back the progress cleared on the results "
           "screen\n";
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    int i = 1;
    // A command counts only as the first argument. Anything else there is read as a flag, and the
    // command keeps its default from Options.
    if (i < argc && (std::string(argv[i]) == "sim" || std::string(argv[i]) == "check" ||
                     std::string(argv[i]) == "restore-progress" || std::string(argv[i]) == "play")) {
        o.command = argv[i];
        ++i;
    }
    // Takes the argument after the flag and moves i onto it, so the loop's own ++i then steps to
    // the next flag. The value is not inspected: in "--scene --mute", "--mute" becomes the scene's
    // name.
    auto value = [&](const std::string& flag) -> std::string {
        if (i + 1 >= argc) throw UsageError(flag + ": missing value");
        return argv[++i];
    };
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--scene")
            o.scene = value(a);
        else if (a == "--frames")
            o.frames = ParseInt(a, value(a), 1, static_cast<int64_t>(platform::kMaxFrames)),
            o.framesGiven = true;
        else if (a == "--dt")
            o.dt = ParseSeconds(a, value(a));
        else if (a == "--seed")
            o.seed = static_cast<uint64_t>(ParseInt(a, value(a), 0, std::numeric_limits<int64_t>::max()));
        else if (a == "--input")
            o.input = value(a);
        else if (a == "--store")
            o.store = value(a);
        else if (a == "--trace")
            o.trace = value(a);
        else if (a == "--record")
            o.record = value(a);
        else if (a == "--replay")
            o.replay = value(a);
        else if (a == "--verify")
            o.verify = true;
        else if (a == "--data")
            o.dataDirs.push_back(value(a));
        else if (a == "--set")
            o.sets.push_back(value(a));
        else if (a == "--screenshot")
            o.screenshot = value(a);
        else if (a == "--font")
            o.font = value(a);
        else if (a == "--pilot")
            o.pilot = value(a);
        else if (a == "--ads")
            o.adFlags.push_back(value(a));
        else if (a == "--store-int")
            o.storeSets.push_back("i:" + value(a));
        else if (a == "--store-float")
            o.storeSets.push_back("f:" + value(a));
        else if (a == "--until-scene")
            o.untilScene = value(a);
        else if (a == "--summary")
            o.summary = value(a);
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--mute")
            o.muted = true;
        else if (a == "--log") {
            std::string v = value(a);
            engine::LogLevel level;
            // The level is parsed here only to reject a bad name early; the text is what is kept,
            // and RunApp parses it again to apply it.
            if (!engine::Log::ParseLevel(v, &level))
                throw UsageError("--log: expected debug, info, warning or error, got \"" + v + "\"");
            o.logLevel = v;
        } else if (a == "--size") {
            std::string v = value(a);
            // Splits at the first x: "1280x720" gives x = 4, so width 1280 and height 720. A
            // missing side, as in "1280x", becomes an empty string, which ParseInt refuses.
            size_t x = v.find('x');
            if (x == std::string::npos) throw UsageError("--size: expected WIDTHxHEIGHT, got \"" + v + "\"");
            o.width = static_cast<int>(ParseInt(a, v.substr(0, x), 64, 16384));
            o.height = static_cast<int>(ParseInt(a, v.substr(x + 1), 64, 16384));
            o.sizeGiven = true;
        } else if (a == "--help" || a == "-h")
            throw UsageError("");
        else
            throw UsageError("unknown option \"" + a + "\"");
    }
    // Combinations are tested after the loop so that flags may come in any order.
    if (o.verify && o.replay.empty()) throw UsageError("--verify: needs --replay FILE");
    if (o.pilot.size() && o.pilot != "bot" && o.pilot != "soak")
        throw UsageError(
            "--pilot: the pilots are \"bot\" (battles) and \"soak\" (battle after battle), got \"" + o.pilot +
            "\"");
    if (!o.record.empty() && !o.replay.empty())
        throw UsageError("--record and --replay cannot be used together");
    for (const auto& d : o.dataDirs)
        if (!std::filesystem::is_directory(d)) throw UsageError("--data: \"" + d + "\" is not a folder");
    return o;
}

std::vector<std::string> DataRoots(const Options& o, const char* argv0) {
    // The --data folders come first, in the order given, and one more root is always added behind
    // them: SORTIE_DATA if it is set and not empty, else a data folder found above the executable,
    // else "data".
    std::vector<std::string> roots = o.dataDirs;
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("SORTIE_DATA"); env && *env) {
        roots.push_back(env);
        return roots;
    }
    std::error_code ec;
    // canonical follows symbolic links, so a linked command is searched from its real location. A
    // bare name found through PATH is resolved against the working directory instead, and if that
    // fails the search is skipped.
    fs::path exe = fs::canonical(fs::path(argv0), ec);
    if (!ec) {
        // Climbs from the executable's folder and stops before the filesystem root. For
        // /opt/sortie/build/sortie it tries /opt/sortie/build/data/scenes, then
        // /opt/sortie/data/scenes, then /opt/data/scenes, and the nearest match wins.
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
            if (fs::is_directory(p / "data" / "scenes", ec)) {
                roots.push_back((p / "data").string());
                return roots;
            }
        }
    }
    // Relative to the working directory, and added without checking that it exists.
    roots.push_back("data");
    return roots;
}

}  // namespace sortie
