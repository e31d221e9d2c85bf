// Pickups: the strict reach, the item's own score at once, effects after their delays, removal at
// the end of the frame of the shortest delay, expiry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider2D.h"
#include "game/GameClasses.h"
#include "game/items/Item.h"
#include "platform/headless/HeadlessGame.h"

namespace {

// Receives what pickups send: the director's whole-number messages and a float one.
class EffectProbe : public engine::Component {
    ENGINE_COMPONENT(EffectProbe)
  public:
    // Whole numbers are widened to float so that one list can hold both kinds of message in order
    // of arrival.
    struct Entry {
        std::string name;
        uint64_t frame;
        float value;
    };
    std::vector<Entry> got;
    void AddScore(int32_t v) { got.push_back({"AddScore", world().frame(), static_cast<float>(v)}); }
    void AddCount(int32_t v) { got.push_back({"AddCount", world().frame(), static_cast<float>(v)}); }
    void Tune(float v) { got.push_back({"Tune", world().frame(), v}); }
};

// The strings given to Op are the names messages are sent by, so an effect's functionName has to
// match one of them exactly.
const engine::ClassInfo& EffectProbe::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<EffectProbe>("EffectProbe")
                                              .Op<&EffectProbe::AddScore>("AddScore")
                                              .Op<&EffectProbe::AddCount>("AddCount")
                                              .Op<&EffectProbe::Tune>("Tune")
                                              .Build();
    return info;
}

// The folder CTest names in `name`; beside the sources (`relative` under the source root) without it.
std::string EnvDir(const char* name, const char* relative) {
    // A variable that is set wins, even when it is empty. Otherwise four parent_path() calls strip
    // the file name, items, game and tests, which leaves the source root.
    if (const char* v = std::getenv(name)) return v;
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
            relative)
        .string();
}

// Builds one effect entry. Left at its default, the tag addresses the director's probe; "Player"
// addresses the probe on the picker instead.
KORVATH::ItemFunction Effect(std::string name, float parameter, float delay,
                             std::string tag = "GameController") {
    KORVATH::ItemFunction f;
    f.functionName = std::move(name);
    f.functionParameter = parameter;
    f.functionTargetTag = std::move(tag);
    f.functionDelay = delay;
    return f;
}

// The pickup_field scene at 0.125 s per frame: the medal at the origin, the player 5 units away.
struct Field {
    // Owns the world that the raw pointers below point into. `item` is read only in frames before
    // the medal's removal; after that, tests ask ItemAlive() or the probes.
    std::unique_ptr<platform::HeadlessGame> game;
    game::Item* item = nullptr;
    engine::GameObject* player = nullptr;
    EffectProbe* director = nullptr;
    EffectProbe* picker = nullptr;

    Field() {
        platform::HeadlessGame::Options o;
        o.dataRoots = {EnvDir("SORTIE_FIXTURES", "tests/fixtures") + "/items", EnvDir("SORTIE_DATA", "data")};
        o.dt = 0.125f;
        // The probe class is registered along with the game's own classes before LoadScene runs,
        // because the lookups below expect the scene's objects to carry it already.
        o.registerClasses = [](engine::World& w) {
            game::RegisterGameClasses(w);
            w.RegisterClass(EffectProbe::Describe());
        };
        game = std::make_unique<platform::HeadlessGame>(std::move(o));
        game->LoadScene("pickup_field");
        item = world().FindByPath("Medal")->GetComponent<game::Item>();
        player = world().FindWithTag("Player");
        director = world().FindWithTag("GameController")->GetComponent<EffectProbe>();
        picker = player->GetComponent<EffectProbe>();
    }
    engine::World& world() { return game->world(); }
    bool ItemAlive() { return world().FindByPath("Medal") != nullptr; }
    void PlayerAt(engine::Vec3 p) { player->transform().SetPosition(p); }
    void Step(int n = 1) { game->Step(n); }
    // What arrived by name, as (frame, value) pairs, at the probe.
    static std::vector<std::pair<uint64_t, float>> Got(const EffectProbe* p, const std::string& name) {
        // Keeps the order of arrival, so comparing with a literal list checks order, frames and
        // values together and also rules out extra messages.
        std::vector<std::pair<uint64_t, float>> out;
        for (const auto& e : p->got)
            if (e.name == name) out.emplace_back(e.frame, e.value);
        return out;
    }
};

using Got = std::vector<std::pair<uint64_t, float>>;

TEST(Pickup, DefaultsGiveTheScoreAtOnceAndTheEffectInTheNextFrame) {
    Field f;
    // About 0.22 units from the medal, well inside the reach of 0.5.
    f.PlayerAt({0.2f, 0.1f, 0});
    f.Step();
    EXPECT_TRUE(f.item->pickedUp);
    // The item's own score and its default effect both arrive as AddScore with 100, so only the
    // frame tells them apart: 1 for the score, 2 for the effect.
    EXPECT_EQ(Field::Got(f.director, "AddScore"), (Got{{1, 100}}));
    EXPECT_EQ(f.game->audio().CountOf("item_pickup"), 1u);
    EXPECT_FALSE(f.item->gameObject().GetComponent<engine::Collider2D>()->enabled());

    f.Step();
    EXPECT_EQ(Field::Got(f.director, "AddScore"), (Got{{1, 100}, {2, 100}}));
    EXPECT_FALSE(f.ItemAlive());
    // The player stays on the spot for ten more frames, which would expose a repeated score,
    // effect or sound.
    f.Step(10);
    EXPECT_EQ(f.director->got.size(), 2u);
    EXPECT_EQ(f.game->audio().CountOf("item_pickup"), 1u);
}

TEST(Pickup, ReachIsStrictAndMeasuredInThePlane) {
    struct Case {
        engine::Vec3 picker;
        bool picked;
    };
    // The last case has each coordinate below 0.5 but a distance of about 0.54, so a test per axis
    // instead of a radius would wrongly pick it up.
    const Case cases[] = {
        {{0.5f, 0, 0}, false},                                                     // exactly pickupRange
        {{0, -0.5f, 0}, false},    {{0.49f, 0, 0}, true}, {{0.49f, 0, 30}, true},  // depth plays no part
        {{0.3f, 0.45f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picker.x << "," << c.picker.y << "," << c.picker.z);
        Field f;
        f.PlayerAt(c.picker);
        f.Step();  // a picked item is gone from the next frame on
        EXPECT_EQ(f.item->pickedUp, c.picked);
        f.Step(2);
        // A pick-up yields two AddScore messages, the item's own and that of its default effect; a
        // miss yields none.
        EXPECT_EQ(Field::Got(f.director, "AddScore").size(), c.picked ? 2u : 0u);
        EXPECT_EQ(f.ItemAlive(), !c.picked);
    }
}

TEST(Pickup, OnlyTheShortestDelayIsSentBeforeTheItemGoes) {
    Field f;
    // The first effect is due in frame 2 and takes the item with it, so the one with a 2 s delay
    // is lost.
    f.item->itemFunction = {Effect("Tune", 1.5f, 0), Effect("Tune", 2.5f, 2)};
    f.PlayerAt({0, 0, 0});
    f.Step();
    f.Step();
    EXPECT_EQ(Field::Got(f.director, "Tune"), (Got{{2, 1.5f}}));
    EXPECT_FALSE(f.ItemAlive());
    // 30 frames are 3.75 s, well past the moment the second effect would have been due.
    f.Step(30);
    EXPECT_EQ(Field::Got(f.director, "Tune"), (Got{{2, 1.5f}}));
}

TEST(Pickup, EffectsArriveInTheFirstFrameTheirDelayHasPassedAtTheirTargets) {
    Field f;
    // Delay 0.3 s after a pick-up at 0.125 s: due at 0.425 s, i.e. frame 4 (0.5 s).
    f.item->itemFunction = {Effect("Tune", 0.25f, 0.3f, "Player"), Effect("AddCount", 2.5f, 0.3f)};
    f.PlayerAt({0, 0, 0});
    // Three frames reach 0.375 s, still short of 0.425 s.
    f.Step(3);
    EXPECT_TRUE(Field::Got(f.picker, "Tune").empty());
    EXPECT_TRUE(f.ItemAlive());
    f.Step();
    EXPECT_EQ(Field::Got(f.picker, "Tune"), (Got{{4, 0.25f}}));
    // A whole-number receiver gets the float rounded, halves away from zero.
    EXPECT_EQ(Field::Got(f.director, "AddCount"), (Got{{4, 3}}));
    // Both effects share the shortest delay, so both go out before the item is removed at the end
    // of that frame.
    EXPECT_FALSE(f.ItemAlive());
}

TEST(Pickup, LifetimeIsRaisedSoThatALateEffectIsStillDue) {
    Field f;
    // Shorter than the effect's delay of 1 s: left alone, the lifetime would run out at 0.5 s,
    // before the effect is due at 1.125 s.
    f.item->removeAfter = 0.5f;
    f.item->itemFunction = {Effect("Tune", 7, 1)};
    f.PlayerAt({0, 0, 0});
    f.Step();
    // The old 0.5 s plus the delay of 1 s.
    EXPECT_FLOAT_EQ(f.item->removeAfter, 1.5f);
    f.Step(8);  // 1 s after the pick-up
    EXPECT_EQ(Field::Got(f.director, "Tune"), (Got{{9, 7}}));
}

TEST(Pickup, ScoreZeroSendsNoScoreButTheEffectsRun) {
    Field f;
    f.item->score = 0;
    f.item->itemFunction = {Effect("Tune", 3, 0)};
    f.PlayerAt({0, 0, 0});
    f.Step(2);
    EXPECT_TRUE(Field::Got(f.director, "AddScore").empty());
    EXPECT_EQ(Field::Got(f.director, "Tune"), (Got{{2, 3}}));
    // The sound belongs to the pick-up itself and does not depend on the score.
    EXPECT_EQ(f.game->audio().CountOf("item_pickup"), 1u);
}

TEST(Pickup, IncompleteEffectsSendNothingButStillRemoveTheItem) {
    struct Case {
        KORVATH::ItemFunction effect;
    };
    // In turn: no message name, no target tag, and a tag that no object carries.
    for (const Case& c : {Case{Effect("", 3, 0.25f)}, Case{Effect("Tune", 3, 0.25f, "")},
                          Case{Effect("Tune", 3, 0.25f, "NoSuchTag")}}) {
        SCOPED_TRACE(c.effect.functionName + "/" + c.effect.functionTargetTag);
        Field f;
        f.item->itemFunction = {c.effect};
        f.PlayerAt({0, 0, 0});
        // Picked up at 0.125 s with a delay of 0.25 s, the effect is due at 0.375 s, which is
        // frame 3. An effect that can't be delivered still sets the time of removal.
        f.Step(2);
        EXPECT_TRUE(f.ItemAlive());
        f.Step(1);
        EXPECT_TRUE(Field::Got(f.director, "Tune").empty());
        EXPECT_FALSE(f.ItemAlive());
    }
}

TEST(Pickup, WithoutEffectsItStaysUntilItsLifetimeAndTimeHavePassed) {
    Field f;
    f.item->itemFunction.clear();
    f.item->removeAfter = 1;
    f.item->time = 1;
    f.PlayerAt({0, 0, 0});
    f.Step(1);
    EXPECT_TRUE(f.item->pickedUp);
    f.Step(14);  // expiry at frame 8, then one second more: removed at the end of frame 16
    EXPECT_TRUE(f.ItemAlive());
    f.Step(1);
    EXPECT_FALSE(f.ItemAlive());
    // The single message is the item's own score, as there are no effects. The player stood within
    // reach for all 16 frames.
    EXPECT_EQ(Field::Got(f.director, "AddScore").size(), 1u);  // never picked up twice
}

TEST(Pickup, SpawnObjectAppearsAtThePickerAndTheItemGoesTimeSecondsLater) {
    Field f;
    engine::SceneLoader loader(f.world());
    f.item->spawnObject = loader.LoadTemplate("items/spark");
    // With no effect to trigger the removal, what remains is the countdown of `time`, which here
    // starts at the pick-up, unlike in the test above without a spawnObject.
    f.item->itemFunction.clear();
    f.item->time = 1;
    f.PlayerAt({0.1f, 0.2f, 0});
    f.Step(1);
    engine::GameObject* spark = nullptr;
    for (engine::GameObject* o : f.world().objects())
        if (o->name() == "Spark") spark = o;
    ASSERT_NE(spark, nullptr);
    // The medal lies at the origin, so this position can only come from the picker.
    EXPECT_EQ(spark->transform().position(), (engine::Vec3{0.1f, 0.2f, 0}));
    // Frame 8 is 0.875 s after the pick-up in frame 1; the full second is reached in frame 9.
    f.Step(7);
    EXPECT_TRUE(f.ItemAlive());
    f.Step(1);  // one second after the pick-up
    EXPECT_FALSE(f.ItemAlive());
}

TEST(Pickup, ExpiryRemovesAfterTimeAndTheItemCanBePickedUpUntilThen) {
    struct Case {
        int32_t time;
        int pickAtFrame;     // 0: never
        int removedAtFrame;  // the frame at whose end the item is gone
        uint64_t effectFrame;
    };
    // removeAfter 0.25: expiry in frame 2.
    const Case cases[] = {
        {0, 0, 3, 0},
        {1, 0, 10, 0},
        {0, 2, 3, 3},  // picked up in the frame of expiry: score at once, the delay-0 effect next frame
        {1, 6, 7, 7},  // picked up while expiring: the effect's removal comes first
    };
    // With `time` 1 and no pick-up, expiry in frame 2 plus 8 frames gives removal in frame 10. A
    // pick-up in frame 6 brings it forward to frame 7, when the effect is sent.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "time " << c.time << " pick " << c.pickAtFrame);
        Field f;
        f.item->removeAfter = 0.25f;
        f.item->time = c.time;
        for (int frame = 1; frame <= 20; ++frame) {
            // Moved before the step, so the pick-up falls in this very frame; until then the
            // player is 5 units away.
            if (frame == c.pickAtFrame) f.PlayerAt({0, 0, 0});
            f.Step();
            if (frame == 2) {
                // Expiry switches the collider off even if nobody picked the item up. The pick-up
                // in frame 6 still works, so it does not rely on the collider.
                EXPECT_FALSE(f.item->gameObject().GetComponent<engine::Collider2D>()->enabled());
            }
            // Checked in every frame, so removal one frame early or late fails.
            EXPECT_EQ(f.ItemAlive(), frame < c.removedAtFrame) << "frame " << frame;
        }
        // Stays empty when pickAtFrame is 0; those cases must send nothing, and their effectFrame
        // is not used.
        Got expected;
        if (c.pickAtFrame) expected = {{static_cast<uint64_t>(c.pickAtFrame), 100}, {c.effectFrame, 100}};
        EXPECT_EQ(Field::Got(f.director, "AddScore"), expected);
    }
}

TEST(Pickup, NoPickerMeansNothingIsPickedAndTheLifetimeRunsOn) {
    Field f;
    // An inactive player does not count as a picker, but the item's lifetime keeps running.
    f.player->SetActive(false);
    f.item->removeAfter = 0.5f;
    // Four frames are exactly the 0.5 s lifetime; the item is still found then and is gone one
    // frame later.
    f.Step(4);
    EXPECT_TRUE(f.ItemAlive());
    f.Step(1);
    EXPECT_FALSE(f.ItemAlive());
    EXPECT_TRUE(f.director->got.empty());
}

}  // namespace
