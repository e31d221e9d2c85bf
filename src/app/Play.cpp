#include "app/Play.h"

#include "app/Sim.h"

namespace sortie {

int RunPlay(const Options& o, const std::vector<std::string>& roots, const char*) {
    // Until the window lands, playing runs the opening scene headless.
    Options sim = o;
    sim.command = "sim";
    if (sim.scene.empty()) sim.scene = "main";
    return RunSim(sim, roots);
}

}  // namespace sortie
