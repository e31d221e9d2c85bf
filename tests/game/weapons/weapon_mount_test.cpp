// Weapon mounts fire by their own counters: these tests pin the rhythm (frame by frame at 0.125 s),
// where shots leave, and when the shot cue sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WeaponTestKit.h"
#include "engine/core/Transform.h"
#include "game/weapons/Shot.h"
#include "game/weapons/WeaponCtrol.h"
#include "game/weapons/WeaponItemCtrl.h"

namespace {

using weapontest::Arena;

struct Rhythm {
    std::vector<double> volleys;    // game times of the frames that fired
    std::vector<double> burstEnds;  // game times of the frames that ended a burst
};

struct TimingCase {
    const char* name;
    float burstDelay;
    float burstShots;  // whole for WeaponCtrol
    float shotRate;
    bool itemOnly;  // a fractional burst only the item mount has
    double until;
    Rhythm expected;
};

const TimingCase kTimings[] = {
    {"delay 1, three volleys 0.25 apart",
     1,
     3,
     0.25f,
     false,
     3.5,
     {{1.125, 1.375, 1.625, 2.875, 3.125, 3.375}, {1.75, 3.5}}},
    {"defaults", 0, 1, 0.5f, false, 2.5, {{0.5, 1.125, 1.75, 2.375}, {0.625, 1.25, 1.875, 2.5}}},
    {"2.5 volleys per burst means three", 1, 2.5f, 0.25f, true, 1.75, {{1.125, 1.375, 1.625}, {1.75}}},
};

// Runs a mount until `until`, noting the frames that fired (two cues, one per muzzle) and the
// frames whose volley counter fell back to 0.
template <class Mount>
Rhythm RunMount(Arena& a, Mount& m, double until) {
    Rhythm r;
    size_t cues = a.AllCues();
    int32_t prevCount = m.burstShotsCount;
    while (a.time() < until - 1e-9) {
        a.Step();
        const size_t now = a.AllCues();
        if (now != cues) {
            EXPECT_EQ(now - cues, 2u) << "at " << a.time();
            r.volleys.push_back(a.time());
        }
        if (prevCount > 0 && m.burstShotsCount == 0) r.burstEnds.push_back(a.time());
        cues = now;
        prevCount = m.burstShotsCount;
    }
    return r;
}

TEST(WeaponMount, VolleysAndBurstEndsFollowTheCountersAtAnEighthOfASecond) {
    for (const TimingCase& c : kTimings) {
        SCOPED_TRACE(c.name);
        if (!c.itemOnly) {
            Arena a;
            a.Spawn("targets/player", {50, 0, 0});
            auto* m = a.SpawnWith<game::WeaponCtrol>("weapons/twin");
            ASSERT_NE(m, nullptr);
            m->burstDelay = c.burstDelay;
            m->burstShots = static_cast<int32_t>(c.burstShots);
            m->shotRate = c.shotRate;
            Rhythm r = RunMount(a, *m, c.until);
            EXPECT_EQ(r.volleys, c.expected.volleys) << "WeaponCtrol";
            EXPECT_EQ(r.burstEnds, c.expected.burstEnds) << "WeaponCtrol";
        }
        Arena a;
        a.Spawn("targets/enemy", {50, 0, 0});
        auto* m = a.SpawnWith<game::WeaponItemCtrl>("weapons/twin_item");
        ASSERT_NE(m, nullptr);
        m->burstDelay = c.burstDelay;
        m->burstShots = c.burstShots;
        m->shotRate = c.shotRate;
        Rhythm r = RunMount(a, *m, c.until);
        EXPECT_EQ(r.volleys, c.expected.volleys) << "WeaponItemCtrl";
        EXPECT_EQ(r.burstEnds, c.expected.burstEnds) << "WeaponItemCtrl";
    }
}

TEST(WeaponMount, EachMuzzleSpawnsItsShotAtItsWorldPoseAndSoundsOnce) {
    Arena a;
    a.Spawn("targets/player", {50, 0, 0});
    ASSERT_NE(a.Spawn("weapons/twin", {1, 2, 0}, {0, 0, 90}), nullptr);
    a.Step(3);
    EXPECT_TRUE(a.All<game::Shot>().empty());
    a.Step();  // 0.5 s: the first volley
    auto shots = a.All<game::Shot>();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(a.Cues("cue_shot"), 2u);
    // Muzzles at (-0.5, 0.5) turned 90 and (0.5, 0.5) turned 45, on a mount at (1, 2) turned 90.
    const engine::Vec3 pos[2] = {{0.5f, 1.5f, 0}, {0.5f, 2.5f, 0}};
    const float rot[2] = {180, 135};
    for (int i = 0; i < 2; ++i) {
        const engine::Transform& t = shots[static_cast<size_t>(i)]->transform();
        EXPECT_NEAR(t.position().x, pos[i].x, 1e-5f) << i;
        EXPECT_NEAR(t.position().y, pos[i].y, 1e-5f) << i;
        EXPECT_NEAR(t.rotationZ(), rot[i], 1e-4f) << i;
    }
}

TEST(WeaponMount, WithoutAPlayerAtItsFirstFrameItFiresSilentlyForGood) {
    Arena a;
    auto* m = a.SpawnWith<game::WeaponCtrol>("weapons/twin");
    ASSERT_NE(m, nullptr);
    a.Step();  // the mount looked for the player before this frame
    a.Spawn("targets/player", {50, 0, 0});
    a.Step(9);  // volleys at 0.5 and 1.125 s
    EXPECT_EQ(a.All<game::Shot>().size(), 4u);
    EXPECT_EQ(a.Cues("cue_shot"), 0u);
}

TEST(WeaponMount, FallsSilentOnceThePlayerIsRemoved) {
    Arena a;
    engine::GameObject* player = a.Spawn("targets/player", {50, 0, 0});
    a.Spawn("weapons/twin");
    a.Step(4);
    EXPECT_EQ(a.Cues("cue_shot"), 2u);
    a.world().Destroy(player);
    a.Step(5);  // the volley at 1.125 s
    EXPECT_EQ(a.All<game::Shot>().size(), 4u);
    EXPECT_EQ(a.Cues("cue_shot"), 2u);
}

TEST(WeaponMount, ASlotWithoutMuzzleOrShotIsSkippedAndTheOthersFire) {
    Arena a;
    a.Spawn("targets/player", {50, 0, 0});
    auto* m = a.SpawnWith<game::WeaponCtrol>("weapons/twin");
    ASSERT_NE(m, nullptr);
    KORVATH::WeaponSlot noMuzzle = m->weaponSlots[0];
    noMuzzle.muzzle = nullptr;
    KORVATH::WeaponSlot noShot = m->weaponSlots[1];
    noShot.shotObject = engine::TemplateRef();
    m->weaponSlots = {noMuzzle, m->weaponSlots[1], noShot};
    a.Step(4);
    EXPECT_EQ(a.All<game::Shot>().size(), 1u);
    EXPECT_EQ(a.Cues("cue_shot"), 1u);

    // No slots at all: nothing spawns or sounds, but the volleys still count.
    m->weaponSlots.clear();
    a.Step(5);
    EXPECT_EQ(m->burstShotsCount, 1);
    EXPECT_EQ(a.All<game::Shot>().size(), 1u);
    EXPECT_EQ(a.Cues("cue_shot"), 1u);
}

TEST(WeaponItemMount, WithoutATargetItCountsAndSoundsButSpawnsNothing) {
    Arena a;
    auto* m = a.SpawnWith<game::WeaponItemCtrl>("weapons/twin_item");
    ASSERT_NE(m, nullptr);
    a.Step(9);  // volleys at 0.5 and 1.125 s
    EXPECT_TRUE(a.All<game::Shot>().empty());
    EXPECT_EQ(a.Cues("cue_shot"), 4u);
    EXPECT_EQ(m->burstShotsCount, 1);

    // It looks for a target every frame: one that appears is fired at from the next volley on.
    engine::GameObject* enemy = a.Spawn("targets/enemy", {50, 0, 0});
    a.Step(5);  // 1.75 s
    EXPECT_EQ(a.All<game::Shot>().size(), 2u);
    EXPECT_EQ(a.Cues("cue_shot"), 6u);

    a.world().Destroy(enemy);
    a.Step(5);  // 2.375 s
    EXPECT_EQ(a.All<game::Shot>().size(), 2u);
    EXPECT_EQ(a.Cues("cue_shot"), 8u);
}

TEST(WeaponItemMount, AimsAtTheTagItIsGiven) {
    Arena a;
    a.Spawn("targets/enemy", {50, 0, 0});
    auto* m = a.SpawnWith<game::WeaponItemCtrl>("weapons/twin_item");
    ASSERT_NE(m, nullptr);
    m->targetTag = "Player";
    a.Step(4);
    EXPECT_TRUE(a.All<game::Shot>().empty());
    a.Spawn("targets/player", {-50, 0, 0});
    a.Step(5);
    EXPECT_EQ(a.All<game::Shot>().size(), 2u);
}

}  // namespace
