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
// A fatal error of a play started from a desktop icon has no terminal to be read on: it is also
// shown in a message box (SDL's; nothing in a build without SDL or without a display).
void ShowFatalError(const std::string& message);
}  // namespace sortie
