#pragma once
// The steer_field scene at 0.125 s per frame, for the steering and health bar tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/GameClasses.h"
#include "platform/headless/HeadlessGame.h"

namespace steertest {

// The folder CTest names in `name`; beside the sources (`relative` under the source root) without it.
inline std::string EnvDir(const char* name, const char* relative) {
    if (const char* v = std::getenv(name)) return v;
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
            relative)
        .string();
}

struct SteerField {
    std::unique_ptr<platform::HeadlessGame> game;
    engine::GameObject* player = nullptr;

    explicit SteerField(float dt = 0.125f) {
        platform::HeadlessGame::Options o;
        o.dataRoots = {EnvDir("SORTIE_FIXTURES", "tests/fixtures") + "/steer", EnvDir("SORTIE_DATA", "data")};
        o.dt = dt;
        o.registerClasses = game::RegisterGameClasses;
        game = std::make_unique<platform::HeadlessGame>(std::move(o));
        game->LoadScene("steer_field");
        player = world().FindWithTag("Player");
    }
    engine::World& world() { return game->world(); }
    void Step(int n = 1) { game->Step(n); }
    // A press and release at a world point, each seen by its own frame.
    void Tap(float x, float y) {
        game->PointerDownWorld(x, y);
        Step();
        game->PointerUpWorld(x, y);
        Step();
    }
    int Markers() {
        int n = 0;
        for (const engine::GameObject* o : world().objects())
            if (!o->removed() && o->name() == "Marker") ++n;
        return n;
    }
    engine::GameObject* Marker() { return world().FindWithTag("Target"); }
    engine::Vec3 craft() { return player->transform().position(); }
};

}  // namespace steertest
