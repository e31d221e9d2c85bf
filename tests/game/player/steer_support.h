#pragma once
// The steer_field scene at 0.125 s per frame, for the steering and health bar tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/GameClasses.h"
#include "platform/headless/HeadlessGame.h"

namespace steertest {

struct SteerField {
    std::unique_ptr<engine::HeadlessGame> game;
    engine::GameObject* player = nullptr;

    explicit SteerField(float dt = 0.125f) {
        auto dir = [](const char* n) {
            const char* v = std::getenv(n);
            return v ? std::string(v) : std::string();
        };
        engine::HeadlessGame::Options o;
        o.dataRoots = {dir("SORTIE_FIXTURES") + "/steer", dir("SORTIE_DATA")};
        o.dt = dt;
        o.registerClasses = game::RegisterGameClasses;
        game = std::make_unique<engine::HeadlessGame>(std::move(o));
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
