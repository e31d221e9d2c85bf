#pragma once
#include <string>
#include <vector>

#include "app/Options.h"

namespace sortie {
// `sortie`: plays in a window (or, in a build without SDL, runs the hangar headless).
int RunPlay(const Options& o, const std::vector<std::string>& roots, const char* argv0);
}  // namespace sortie
