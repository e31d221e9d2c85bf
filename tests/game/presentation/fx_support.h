#pragma once
// The fx_field scene for the camera shake and cloud tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/GameClasses.h"
#include "platform/headless/HeadlessGame.h"

namespace fxtest {

inline std::unique_ptr<engine::HeadlessGame> FxGame(float dt, uint64_t seed = 1) {
    auto dir = [](const char* n) {
        const char* v = std::getenv(n);
        return v ? std::string(v) : std::string();
    };
    engine::HeadlessGame::Options o;
    o.dataRoots = {dir("SORTIE_FIXTURES") + "/fx", dir("SORTIE_DATA")};
    o.dt = dt;
    o.seed = seed;
    o.registerClasses = game::RegisterGameClasses;
    auto g = std::make_unique<engine::HeadlessGame>(std::move(o));
    g->LoadScene("fx_field");
    return g;
}

inline engine::Vec3 CameraAt(engine::World& w) {
    return w.FindWithTag("MainCamera")->transform().position();
}

}  // namespace fxtest
