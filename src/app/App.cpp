/*
 * Takes one command line from parsing to exit code: options first, then the data roots, the log
 * level and the runner for the chosen command. Failures arrive here as exceptions and become exit
 * code 2 for a usage error and 1 for other standard exceptions.
 */
#include "app/App.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/FatalBox.h"
#include "app/Options.h"
#include "app/Play.h"
#include "app/Sim.h"

namespace sortie {

int RunApp(int argc, char** argv) {
    Options o;
    try {
        o = ParseOptions(argc, argv);
        std::vector<std::string> roots = DataRoots(o, argv[0]);
        if (engine::LogLevel level; engine::Log::ParseLevel(o.logLevel, &level))
            engine::Log::SetMinimumLevel(level);
        if (o.command == "sim") return RunSim(o, roots);
        if (o.command == "check") return RunCheck(roots);
        if (o.command == "restore-progress") return RunRestoreProgress(o);
        return RunPlay(o, roots, argv[0]);
    } catch (const UsageError& e) {
        // An empty message comes from --help: the usage text is printed alone, still on stderr and
        // with code 2.
        if (*e.what()) std::fprintf(stderr, "sortie: %s\n\n", e.what());
        std::fputs(UsageText(), stderr);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sortie: %s\n", e.what());
        // A player's run may have no terminal; timed runs (--frames) are tests and scripts.
        if (FatalBox::Wanted(o, [](const char* name) { return std::getenv(name); })) FatalBox::Show(e.what());
        return 1;
    }
}

}  // namespace sortie
