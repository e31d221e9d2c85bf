#pragma once
#include <string>
#include <vector>

#include "app/Options.h"

namespace sortie {
// `sortie`: plays in a window (or, in a build without SDL, runs the hangar headless).
int RunPlay(const Options& o, const std::vector<std::string>& roots, const char* argv0);
// `sortie restore-progress [--store PATH]`: puts back the progress kept aside before the results
// screen cleared it (ProgressCopy).
int RunRestoreProgress(const Options& o);
}  // namespace sortie
