// Clouds: where the spawner puts them, how often, and how they drift.
#include <set>

#include "fx_support.h"
#include "game/presentation/Cloud.h"
#include "game/presentation/PosCloud.h"

namespace {

using fxtest::FxGame;

// Checks random cloud placement, timing and drift by sampling many draws and comparing what was
// seen with exact sets or bounds. The placement and timing tests use the scene's CloudSpawner and
// find its clouds by tag, skipping removed ones, while the drift tests put a Cloud on an object of
// their own. A spawner keeps one interval and a cloud one speed, so the tests that cover those
// ranges start a new game for each seed.
std::vector<engine::GameObject*> Clouds(engine::World& w) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* o : w.objects())
        if (!o->removed() && o->CompareTag("Cloud")) out.push_back(o);
    return out;
}

TEST(FxCloud, StartsOnlyOnTheEightWholeHeightsAtTheSpawnersXAndDepthZero) {
    auto g = FxGame(0.5f);
    auto* spawner = g->world().FindByPath("CloudSpawner")->GetComponent<game::PosCloud>();
    // Called directly with no frame between, so no cloud has drifted yet and x can be compared
    // exactly.
    for (int i = 0; i < 400; ++i) spawner->CreatCloud();
    std::set<float> heights;
    std::set<std::string> kinds;
    for (engine::GameObject* c : Clouds(g->world())) {
        const engine::Vec3 p = c->transform().position();
        EXPECT_EQ(p.x, 12.0f);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_EQ(c->transform().rotationZ(), 0.0f);
        heights.insert(p.y);
        kinds.insert(c->name());
    }
    EXPECT_EQ(heights, (std::set<float>{-4, -3, -2, -1, 0, 1, 2, 3}));
    EXPECT_EQ(kinds, (std::set<std::string>{"CloudStill", "CloudLeft"}));
}

TEST(FxCloud, FirstCloudAtOnceThenAFixedWholeIntervalOfFiveToElevenSeconds) {
    std::set<int> intervals;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        auto g = FxGame(0.5f, seed);
        std::vector<int> spawnFrames;
        size_t seen = 0;
        // 80 frames are 40 s. The longest interval, 11 s or 22 frames, spawns at frames 1, 22, 44
        // and 66, which gives the minimum of four required below.
        for (int frame = 1; frame <= 80; ++frame) {
            g->Step();
            const size_t now = Clouds(g->world()).size();
            for (; seen < now; ++seen) spawnFrames.push_back(frame);
        }
        ASSERT_GE(spawnFrames.size(), 4u) << "seed " << seed;
        // Scheduled on creation at game time 0: the first call in the first frame, then at N, 2N, ...
        EXPECT_EQ(spawnFrames[0], 1) << "seed " << seed;
        // Measured from the second spawn, because the first comes at frame 1 instead of 0: at 5 s
        // the frames are 1, 10, 20, and 10 - 1 would give 9.
        const int gap = spawnFrames[2] - spawnFrames[1];
        EXPECT_EQ(spawnFrames[1], gap) << "seed " << seed;
        for (size_t i = 2; i < spawnFrames.size(); ++i) EXPECT_EQ(spawnFrames[i] - spawnFrames[i - 1], gap);
        intervals.insert(gap / 2);  // frames of 0.5 s
    }
    EXPECT_EQ(intervals, (std::set<int>{5, 6, 7, 8, 9, 10, 11}));
}

TEST(FxCloud, EmptyListSchedulesNothing) {
    auto g = FxGame(0.5f);
    engine::GameObject* o = g->world().CreateObject("EmptySpawner");
    o->SetActive(false);
    auto* spawner = o->AddComponent<game::PosCloud>();
    o->SetActive(true);
    EXPECT_FALSE(spawner->IsInvoking("CreatCloud"));
}

TEST(FxCloud, DriftsAlongItsOwnXAxisAtRandomVecTimesItsSpeed) {
    struct Case {
        int32_t randomVec;
        float rotation;
        engine::Vec2 direction;
    };
    const Case cases[] = {
        {0, 0, {0, 0}},
        {-2, 0, {-2, 0}},
        {1, 90, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "randomVec " << c.randomVec << " rotation " << c.rotation);
        auto g = FxGame(0.25f);
        engine::GameObject* o = g->world().CreateObject("Puff");
        o->transform().SetEulerAngles({0, 0, c.rotation});
        auto* cloud = o->AddComponent<game::Cloud>();
        cloud->randomVec = c.randomVec;
        g->Step(4);  // starts in frame 1 and moves in frames 1–4: one second
        // The speed is random, so the expected position is built from the drawn value; over one
        // second the distance is simply the speed times randomVec.
        const float speed = cloud->driftSpeed();
        EXPECT_GE(speed, 0.1f);
        EXPECT_LE(speed, 2.0f);
        const engine::Vec3 p = o->transform().position();
        EXPECT_NEAR(p.x, c.direction.x * speed, 1e-4f);
        EXPECT_NEAR(p.y, c.direction.y * speed, 1e-4f);
    }
}

TEST(FxCloud, SpeedsSpreadOverTheirRange) {
    // Both start outside the range of 0.1 to 2, so the first seed replaces them.
    float lo = 10, hi = 0;
    for (uint64_t seed = 1; seed <= 80; ++seed) {
        auto g = FxGame(0.25f, seed);
        auto* cloud = g->world().CreateObject("Puff")->AddComponent<game::Cloud>();
        g->Step();
        lo = std::min(lo, cloud->driftSpeed());
        hi = std::max(hi, cloud->driftSpeed());
    }
    EXPECT_GE(lo, 0.1f);
    EXPECT_LT(lo, 0.3f);
    EXPECT_LE(hi, 2.0f);
    EXPECT_GT(hi, 1.8f);
}

}  // namespace
