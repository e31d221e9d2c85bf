#include "app/App.h"

#include <cstdio>

namespace sortie {
int RunApp(int, char**) {
    std::puts("sortie: not playable yet");
    return 0;
}
}  // namespace sortie
