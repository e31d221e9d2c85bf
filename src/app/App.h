#pragma once
// The `sortie` command: play (window), `sim` (headless), `check` (validate data).
namespace sortie {
int RunApp(int argc, char** argv);
}
