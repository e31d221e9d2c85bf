#pragma once
// The fixture's craft scene: the F86 with its controller and status (100 health, shield 10, five
// main weapons, two item weapons), at (1, 2) turned 45 degrees, beside the sound cues and the
// scene flow.
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/BattleTestKit.h"
#include "game/player/PlayerCtrol.h"
#include "game/progress/PlayerStatus.h"

namespace battle_test {

class CraftRig {
  public:
    // `before` runs on the store before the scene loads (the craft reads it on creation).
    explicit CraftRig(const std::function<void(engine::Store&)>& before = {}) : game_(MakeGame()) {
        if (before) before(game_->store());
        game_->LoadScene("craft");
        object = world().FindByPath("F86");
        craft = object->GetComponent<game::PlayerCtrol>();
        status = object->GetComponent<game::PlayerStatus>();
        sprite = object->GetComponent<engine::SpriteRenderer>();
    }

    engine::World& world() { return game_->world(); }
    engine::Store& store() { return game_->store(); }
    platform::HeadlessGame& game() { return *game_; }
    void Step(int frames = 1) { game_->Step(frames); }
    void Send(const char* message, const engine::Arg& arg) { world().SendMessage(object, message, arg); }

    int ChildrenNamed(std::string_view name) const {
        int n = 0;
        for (const engine::Transform* c : object->transform().children())
            if (c->gameObject().name() == name && !c->gameObject().removed()) ++n;
        return n;
    }

    engine::GameObject* object = nullptr;
    game::PlayerCtrol* craft = nullptr;
    game::PlayerStatus* status = nullptr;
    engine::SpriteRenderer* sprite = nullptr;

  private:
    std::unique_ptr<platform::HeadlessGame> game_;
};

}  // namespace battle_test
