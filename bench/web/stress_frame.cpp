// The stress battle's frame, timed the same way wherever it is built: natively (bench_web_stress_frame)
// and as wasm under node (build/web/stress_frame.js), so that tools/web budgets can run the two side by
// side and compare the frames the browser build would have.
//
//   stress_frame [WARM_FRAMES [TIMED_FRAMES]]   (600 and 300 by default)
//
// Prints one JSON line: {"median_us", "p90_us", "frames", "objects"}. Each timed frame is
// HeadlessGame::Step (the whole World::RunFrame and the store's tick), timed on its own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "StressBattle.h"

namespace {

std::filesystem::path SourceRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

int Count(const char* arg, int fallback) {
    if (!arg) return fallback;
    char* end = nullptr;
    const long n = std::strtol(arg, &end, 10);
    if (*end || n < 1 || n > 1000000) {
        std::fprintf(stderr, "stress_frame: \"%s\" is not a frame count (1..1000000)\n", arg);
        std::exit(2);
    }
    return static_cast<int>(n);
}

}  // namespace

int main(int argc, char** argv) {
    const int warm = Count(argc > 1 ? argv[1] : nullptr, 600);
    const int timed = Count(argc > 2 ? argv[2] : nullptr, 300);
    const std::filesystem::path root = SourceRoot();
    platform::HeadlessGame game(
        bench::StressOptions((root / "bench" / "data").string(), (root / "data").string()));
    game.LoadScene("stress_battle");
    for (int i = 0; i < warm; ++i) {
        game.Step();
        game.audio().Clear();
    }
    std::vector<double> us;
    us.reserve(static_cast<size_t>(timed));
    for (int i = 0; i < timed; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        game.Step();
        const auto t1 = std::chrono::steady_clock::now();
        game.audio().Clear();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(us.begin(), us.end());
    std::printf("{\"median_us\": %.1f, \"p90_us\": %.1f, \"frames\": %d, \"objects\": %zu}\n",
                us[us.size() / 2], us[us.size() * 9 / 10], timed, game.world().objectCount());
    return 0;
}
