#pragma once
// A wave director built in code over the empty fixture scene, with the enemy stand-in template,
// its labels, and a record of every enemy copy and every wave that began running.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleTestKit.h"
#include "game/battle/GameCantrollor.h"
#include "game/battle/RemoveAfter.h"
#include "game/player/PlayerCtrol.h"

namespace battle_test {

class DirectorRig {
  public:
    struct Run {  // a wave that began running (its 0.5 s pause over)
        double time;
        int32_t wave;
        int32_t repeatCount;
        std::string message;
    };

    explicit DirectorRig(float dt = 0.125f) : game_(MakeGame(dt)) {
        game_->LoadScene("empty");
        enemy = LoadTemplate(*game_, "battle/standin");
    }

    engine::World& world() { return game_->world(); }
    engine::Store& store() { return game_->store(); }
    platform::HeadlessGame& game() { return *game_; }

    void SetEnemyLifetime(float seconds) {
        enemy.prototype()->GetComponent<game::RemoveAfter>()->removeAfter = seconds;
    }

    KORVATH::Spawn Line(int32_t count, float rate = 0, bool inside = false) const {
        KORVATH::Spawn s;
        s.spawnObject = enemy;
        s.count = count;
        s.spawnRate = rate;
        s.spawnInside = inside;
        return s;
    }
    static KORVATH::Wave Timed(float spawnTime, std::vector<KORVATH::Spawn> lines,
                               std::string message = "WAVE 1") {
        KORVATH::Wave w;
        w.spawnTime = spawnTime;
        w.spawns = std::move(lines);
        w.waveMessage = std::move(message);
        return w;
    }
    static KORVATH::Wave Sequence(std::vector<KORVATH::Spawn> lines) {
        KORVATH::Wave w;
        w.spawnInSequence = true;
        w.spawns = std::move(lines);
        return w;
    }

    // A "Player" craft with a controller, found by the director before its first frame.
    game::PlayerCtrol* AddPlayer(engine::Rect moveArea) {
        engine::GameObject* o = world().CreateObject("Craft");
        o->SetTag("Player");
        o->SetActive(false);
        auto* c = o->AddComponent<game::PlayerCtrol>();
        c->moveArea = moveArea;
        o->SetActive(true);
        return c;
    }

    // Builds the director with its labels (the message label's object starts inactive), lets
    // `setup` fill in the data, then wakes it as a scene load would.
    game::GameCantrollor* Build(const std::function<void(game::GameCantrollor&)>& setup,
                                bool withMessage = true) {
        auto label = [&](const char* name) {
            engine::GameObject* o = world().CreateObject(name);
            return o->AddComponent<engine::Text>();
        };
        score = label("ScoreText");
        count = label("EnemyCount");
        decoration = label("Decoration");
        message = label("StageMessage");
        message->gameObject().SetActive(false);
        effect = world().CreateObject("MessageEffect");
        effect->SetActive(false);

        engine::GameObject* o = world().CreateObject("GameController");
        o->SetTag("GameController");
        o->SetActive(false);
        director = o->AddComponent<game::GameCantrollor>();
        director->scoreText = score;
        director->textEnemyCount = count;
        director->allDecorationText = decoration;
        if (withMessage) director->stageMessageObject = message;
        director->particleObj = effect;
        setup(*director);
        o->SetActive(true);
        return director;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            const bool wasCleared = director->waveCleared();
            game_->Step();
            spawns.Poll(world());
            if (wasCleared && !director->waveCleared())
                runs.push_back({world().time(), director->currentWave, director->endlessMode.repeatCount,
                                message->text});
        }
    }
    // Steps until `done` holds (checked after each frame) or `limit` frames have run.
    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    engine::TemplateRef enemy;
    game::GameCantrollor* director = nullptr;
    engine::Text* score = nullptr;
    engine::Text* count = nullptr;
    engine::Text* decoration = nullptr;
    engine::Text* message = nullptr;
    engine::GameObject* effect = nullptr;
    SpawnLog spawns;
    std::vector<Run> runs;

  private:
    std::unique_ptr<platform::HeadlessGame> game_;
};

}  // namespace battle_test
