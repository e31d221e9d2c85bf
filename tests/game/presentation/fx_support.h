#pragma once
// The fx_field scene for the camera shake and cloud tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/GameClasses.h"
#include "platform/headless/HeadlessGame.h"

namespace fxtest {

// The folder CTest names in `name`; beside the sources (`relative` under the source root) without it.
inline std::string EnvDir(const char* name, const char* relative) {
    if (const char* v = std::getenv(name)) return v;
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
            relative)
        .string();
}

inline std::unique_ptr<platform::HeadlessGame> FxGame(float dt, uint64_t seed = 1) {
    platform::HeadlessGame::Options o;
    o.dataRoots = {EnvDir("SORTIE_FIXTURES", "tests/fixtures") + "/fx", EnvDir("SORTIE_DATA", "data")};
    o.dt = dt;
    o.seed = seed;
    o.registerClasses = game::RegisterGameClasses;
    auto g = std::make_unique<platform::HeadlessGame>(std::move(o));
    g->LoadScene("fx_field");
    return g;
}

inline engine::Vec3 CameraAt(engine::World& w) {
    return w.FindWithTag("MainCamera")->transform().position();
}

}  // namespace fxtest
