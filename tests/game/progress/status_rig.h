#pragma once
// An aircraft status built in code over the empty fixture scene: the F86 object at (3, -1) with
// its labels, bars and level-up marker, and the sound cues (level-up clip) beside it.
#include <functional>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleTestKit.h"
#include "game/presentation/SoundManager.h"
#include "game/progress/PlayerStatus.h"

namespace battle_test {

class StatusRig {
  public:
    // Scene values of the fixture's aircraft: level 1 of 10, 100 health, speed 0.07, threshold
    // 1.5 x (10 x level). `before` runs on the store before creation, `setup` on the component.
    explicit StatusRig(const std::function<void(engine::Store&)>& before = {},
                       const std::function<void(game::PlayerStatus&)>& setup = {}, bool withMarker = true)
        : game_(MakeGame()) {
        if (before) before(game_->store());
        game_->LoadScene("empty");
        engine::World& w = world();

        engine::GameObject* sound = w.CreateObject("GameController");
        sound->AddComponent<engine::AudioSource>();
        auto* cues = sound->AddComponent<game::SoundManager>();
        cues->levelUpSound.id = w.ResolveAsset("clip", "level_up");

        auto label = [&](const char* name) { return w.CreateObject(name)->AddComponent<engine::Text>(); };
        lv = label("Level");
        hp = label("Health");
        exp = label("Experience");
        spd = label("Speed");
        hpBar = w.CreateObject("HealthBar")->AddComponent<engine::Slider>();
        expBar = w.CreateObject("ExperienceBar")->AddComponent<engine::Slider>();
        marker = w.CreateObject("LevelUp");
        marker->SetActive(false);

        object = w.CreateObject("F86");
        object->transform().SetPosition({3, -1, 0});
        object->SetActive(false);
        status = object->AddComponent<game::PlayerStatus>();
        status->startExp = 10;
        status->multipleExp = 1.5f;
        status->status = {1, 100, 0.07f, 0};
        status->lvText = lv;
        status->hpText = hp;
        status->expText = exp;
        status->spdText = spd;
        status->hpSlider = hpBar;
        status->expSlider = expBar;
        if (withMarker) status->levelUpObj = marker;
        if (setup) setup(*status);
        object->SetActive(true);  // created, as when the director activates the aircraft
    }

    engine::World& world() { return game_->world(); }
    engine::Store& store() { return game_->store(); }
    platform::HeadlessGame& game() { return *game_; }
    void Step(int frames = 1) { game_->Step(frames); }

    engine::GameObject* object = nullptr;
    game::PlayerStatus* status = nullptr;
    engine::Text *lv = nullptr, *hp = nullptr, *exp = nullptr, *spd = nullptr;
    engine::Slider *hpBar = nullptr, *expBar = nullptr;
    engine::GameObject* marker = nullptr;

  private:
    std::unique_ptr<platform::HeadlessGame> game_;
};

}  // namespace battle_test
