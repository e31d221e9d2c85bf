// Enemy hits, death and drops: the shield, the flash, one death per enemy, what a kill reports and
// when, and which entries the drop lists can give.
#include <map>

#include "enemy_test_support.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyControllor.h"
#include "game/player/PlayerCtrol.h"
#include "game/progress/PlayerStatus.h"

namespace {

using enemytest::CountNamed;
using enemytest::DirectorProbe;
using enemytest::MakeGame;
using enemytest::Spawn;
using game::EnemyControllor;

constexpr float kDt = 0.125f;

class EnemyDeath : public ::testing::Test {
  protected:
    void SetUp() override {
        game_.reset();  // one world at a time
        game::PlayerCtrol::itemFool = 0;
        game::PlayerCtrol::itemWeaponFool = false;
        game_ = MakeGame("enemies", kDt);
        game_->LoadScene("enemy_arena");
        director_ = world().FindWithTag("GameController")->GetComponent<DirectorProbe>();
        status_ = world().FindWithTag("Player")->GetComponent<game::PlayerStatus>();
    }
    void TearDown() override {
        game::PlayerCtrol::itemFool = 0;
        game::PlayerCtrol::itemWeaponFool = false;
    }
    engine::World& world() { return game_->world(); }
    // A grunt far from the player (it never reaches it in these tests), started.
    EnemyControllor* StartedEnemy(engine::Vec3 at = {8, 4, 0}) {
        auto* e = Spawn(world(), "enemies/grunt", at)->GetComponent<EnemyControllor>();
        e->speed = 0;
        game_->Step(1);
        return e;
    }
    void Hit(EnemyControllor* e, float damage) {
        world().SendMessage(&e->gameObject(), "DamageShield", engine::Arg(damage));
    }
    int Drops() {
        return CountNamed(world(), "DropA") + CountNamed(world(), "DropB") + CountNamed(world(), "DropC");
    }

    std::unique_ptr<platform::HeadlessGame> game_;
    DirectorProbe* director_ = nullptr;
    game::PlayerStatus* status_ = nullptr;
};

TEST_F(EnemyDeath, ShieldTakesWholeHitsUntilItIsNoLongerAboveZero) {
    EnemyControllor* e = StartedEnemy();
    e->shield = 10;
    e->health = e->healthMax = 10;
    const float shields[] = {6, 2, -2, -2};
    const float healths[] = {10, 10, 10, 6};
    for (int i = 0; i < 4; ++i) {
        Hit(e, 4);
        EXPECT_FLOAT_EQ(e->shield, shields[i]) << "hit " << i;
        EXPECT_FLOAT_EQ(e->health, healths[i]) << "hit " << i;
    }
}

TEST_F(EnemyDeath, EveryChangeOfHealthFlashesAndHealingIsCapped) {
    EnemyControllor* e = StartedEnemy();
    auto* sprite = e->gameObject().GetComponent<engine::SpriteRenderer>();
    world().SendMessage(&e->gameObject(), "ChangeHealth", engine::Arg(-1.0f));
    EXPECT_FLOAT_EQ(e->health, 2);
    EXPECT_EQ(sprite->color, (engine::Color{1, 0, 0, 1}));
    game_->Step(1);  // 0.125 s ≥ 0.1 s
    EXPECT_EQ(sprite->color, (engine::Color{1, 1, 1, 1}));

    world().SendMessage(&e->gameObject(), "ChangeHealth", engine::Arg(5.0f));
    EXPECT_FLOAT_EQ(e->health, 3);  // healthMax
    EXPECT_EQ(sprite->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(e->isDead);
}

TEST_F(EnemyDeath, TwoLethalHitsInOneFrameGiveOneKill) {
    EnemyControllor* e = StartedEnemy();
    Hit(e, 5);
    Hit(e, 5);
    EXPECT_TRUE(e->isDead);
    EXPECT_FLOAT_EQ(e->health, -7);  // the second hit still lands
    ASSERT_EQ(director_->scores.size(), 1u);
    EXPECT_EQ(director_->scores[0].value, 50);
    ASSERT_EQ(director_->counts.size(), 1u);
    EXPECT_EQ(director_->counts[0].value, 1);
    EXPECT_FLOAT_EQ(status_->status.exp, 7);
    ASSERT_EQ(CountNamed(world(), "ScoreNumber"), 1);

    game_->Step(1);  // removal delay 0: explosion, drops and removal in the next frame
    EXPECT_EQ(Drops(), 1);
    EXPECT_EQ(CountNamed(world(), "DropWeapon"), 1);
    EXPECT_EQ(CountNamed(world(), "Blast"), 1);
    EXPECT_EQ(CountNamed(world(), "Grunt"), 0);
    EXPECT_EQ(game_->audio().CountOf("explosion_1"), 1u);
    game_->Step(20);
    EXPECT_EQ(director_->scores.size(), 1u);
    EXPECT_EQ(Drops(), 1);
}

TEST_F(EnemyDeath, KillReportsComeAtDeathAndDropsAfterTheRemovalDelay) {
    auto* e = Spawn(world(), "enemies/grunt", {-3, 2, 0})->GetComponent<EnemyControllor>();
    e->speed = 0;
    e->removeDeadTime = 0.5f;
    game_->Step(1);
    Hit(e, 3);
    ASSERT_EQ(director_->scores.size(), 1u);
    engine::GameObject* text = nullptr;
    for (engine::GameObject* o : world().objects())
        if (o->name() == "ScoreNumber") text = o;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<engine::Text>()->text, "50");
    EXPECT_NEAR((text->transform().position() - engine::Vec3{-3, 2, 0}).Length(), 0.0f, 1e-4f);

    // Dying: still there and still an "Enemy" for the wave director, nothing dropped yet.
    game_->Step(3);
    EXPECT_EQ(CountNamed(world(), "Grunt"), 1);
    EXPECT_NE(world().FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(Drops(), 0);
    EXPECT_EQ(game_->audio().CountOf("explosion_1"), 0u);
    // A hit during the wait changes health only.
    Hit(e, 1);
    EXPECT_EQ(director_->scores.size(), 1u);

    game_->Step(1);  // 0.5 s after the kill
    EXPECT_EQ(CountNamed(world(), "Grunt"), 0);
    EXPECT_EQ(Drops(), 1);
    EXPECT_EQ(game_->audio().CountOf("explosion_1"), 1u);
    // The explosion lasts one second.
    EXPECT_EQ(CountNamed(world(), "Blast"), 1);
    game_->Step(8);
    EXPECT_EQ(CountNamed(world(), "Blast"), 0);
}

TEST_F(EnemyDeath, ScoreZeroWithholdsEveryReportButStillDrops) {
    EnemyControllor* e = StartedEnemy();
    e->score = 0;
    Hit(e, 3);
    game_->Step(1);
    EXPECT_TRUE(director_->scores.empty());
    EXPECT_TRUE(director_->counts.empty());
    EXPECT_EQ(CountNamed(world(), "ScoreNumber"), 0);
    EXPECT_FLOAT_EQ(status_->status.exp, 0);
    EXPECT_EQ(Drops(), 1);
    EXPECT_EQ(CountNamed(world(), "Grunt"), 0);
}

TEST_F(EnemyDeath, KillWhileThePlayerIsInactiveGivesScoreButNoExperience) {
    EnemyControllor* e = StartedEnemy();
    world().FindWithTag("Player")->SetActive(false);
    game_->Step(1);
    // Back before the kill, but not seen by a frame of the enemy yet: what counts is the latest frame.
    for (engine::GameObject* o : world().objects())
        if (o->name() == "Player") o->SetActive(true);
    Hit(e, 3);
    EXPECT_EQ(director_->scores.size(), 1u);
    EXPECT_FLOAT_EQ(status_->status.exp, 0);
}

TEST_F(EnemyDeath, WithoutADirectorTheDeathStillExplodesAndDrops) {
    EnemyControllor* e = StartedEnemy();
    world().FindWithTag("GameController")->SetTag("Untagged");
    Hit(e, 3);
    game_->Step(1);
    EXPECT_TRUE(director_->scores.empty());
    EXPECT_EQ(CountNamed(world(), "ScoreNumber"), 0);
    EXPECT_FLOAT_EQ(status_->status.exp, 0);
    EXPECT_EQ(Drops(), 1);
    EXPECT_EQ(CountNamed(world(), "Blast"), 1);
}

// Which entries can drop, over many kills, for the player's weapon and item-weapon states.
TEST_F(EnemyDeath, DropFlagsShortenTheListAndSuppressItemWeapons) {
    struct Case {
        int32_t itemFool;
        bool itemWeaponFool;
        int entries;  // of itemDrops, taken from the front of A, B, C
        std::set<std::string> possible;
        bool weapons;
    };
    const Case cases[] = {
        {0, false, 3, {"DropA", "DropB", "DropC"}, true},
        {-1, false, 3, {"DropA", "DropB"}, true},  // weapon at its top level: the last entry is left out
        {-1, true, 1, {"DropA"}, false},           // one entry still drops; no item weapons while one is held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "itemFool " << c.itemFool << " entries " << c.entries);
        SetUp();
        game::PlayerCtrol::itemFool = c.itemFool;
        game::PlayerCtrol::itemWeaponFool = c.itemWeaponFool;
        std::vector<EnemyControllor*> enemies;
        for (int i = 0; i < 90; ++i) {
            auto* e = Spawn(world(), "enemies/grunt", {8, 4, 0})->GetComponent<EnemyControllor>();
            e->speed = 0;
            e->itemDrops.resize(static_cast<size_t>(c.entries));
            enemies.push_back(e);
        }
        game_->Step(1);
        for (EnemyControllor* e : enemies) Hit(e, 3);
        game_->Step(1);
        std::map<std::string, int> seen;
        for (const char* name : {"DropA", "DropB", "DropC"}) seen[name] = CountNamed(world(), name);
        int total = 0;
        for (auto& [name, n] : seen) {
            total += n;
            if (c.possible.count(name))
                EXPECT_GT(n, 0) << name;
            else
                EXPECT_EQ(n, 0) << name;
        }
        EXPECT_EQ(total, 90);  // exactly one pickup per kill
        EXPECT_EQ(CountNamed(world(), "DropWeapon"), c.weapons ? 90 : 0);
    }
}

TEST_F(EnemyDeath, EmptyDropListsDropNothing) {
    EnemyControllor* e = StartedEnemy();
    e->itemDrops.clear();
    e->itemWeaponDrops.clear();
    Hit(e, 3);
    game_->Step(1);
    EXPECT_EQ(Drops() + CountNamed(world(), "DropWeapon"), 0);
    EXPECT_EQ(CountNamed(world(), "Grunt"), 0);
}

}  // namespace
