// Camera shake: per-frame decay of the bounds, the exact reset, the start options.
#include <algorithm>
#include <cmath>

#include "fx_support.h"
#include "game/presentation/ShakeCamera.h"

namespace {

using fxtest::CameraAt;
using fxtest::FxGame;
using game::ShakeCamera;

constexpr float kDt = 0.125f;
const engine::Vec3 kOrigin{0, 0, -10};

TEST(FxShake, BoundsShrinkByTheDecayEveryFrame) {
    // Frame 1 starts the routine, frame 2 ends its zero wait and starts the shake, frames 3… shake.
    const float bounds[] = {0.5f, 0.4f, 0.32f};
    float widest[3] = {0, 0, 0};
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        auto g = FxGame(kDt, seed);
        g->Step(2);
        EXPECT_EQ(CameraAt(g->world()), (engine::Vec3{5, 5, -10}));
        for (int i = 0; i < 3; ++i) {
            g->Step();
            const engine::Vec3 d = CameraAt(g->world()) - kOrigin;
            ASSERT_LE(std::fabs(d.x), bounds[i] + 1e-6f) << "seed " << seed << " frame " << i;
            ASSERT_LE(std::fabs(d.y), bounds[i] + 1e-6f) << "seed " << seed << " frame " << i;
            ASSERT_EQ(d.z, 0.0f);
            widest[i] = std::max({widest[i], std::fabs(d.x), std::fabs(d.y)});
        }
    }
    // The bounds are reached, not just respected: the amplitude is the one of that frame.
    for (int i = 0; i < 3; ++i) EXPECT_GT(widest[i], bounds[i] * 0.9f) << "frame " << i;
}

TEST(FxShake, EndsExactlyAtTheRestPointAfterItsTime) {
    auto g = FxGame(kDt);
    auto* s = g->world().FindByPath("Shaker")->GetComponent<ShakeCamera>();
    g->Step(2);
    ASSERT_TRUE(s->isShaking);
    g->Step(8);  // shakeTime 1 s: eight shaken frames
    EXPECT_TRUE(s->isShaking);
    EXPECT_LE(s->shakeTime, 0.0f);
    g->Step();  // the reset frame
    EXPECT_FALSE(s->isShaking);
    EXPECT_EQ(CameraAt(g->world()), kOrigin);
    EXPECT_EQ(s->shakeTime, 0.0f);
    g->Step(5);
    EXPECT_EQ(CameraAt(g->world()), kOrigin);
}

TEST(FxShake, PlayOnAwakeClearWaitsForStartShake) {
    auto g = FxGame(kDt);
    auto* s = g->world().FindByPath("Shaker")->GetComponent<ShakeCamera>();
    s->playOnAwake = false;
    g->Step(10);
    EXPECT_FALSE(s->isShaking);
    EXPECT_EQ(CameraAt(g->world()), (engine::Vec3{5, 5, -10}));
    g->world().SendMessage(&s->gameObject(), "StartShake");
    g->Step();
    EXPECT_TRUE(s->isShaking);
    EXPECT_LE((CameraAt(g->world()) - kOrigin).Length(), 0.5f * std::sqrt(2.0f) + 1e-6f);
}

TEST(FxShake, DelayPostponesTheFirstShake) {
    auto g = FxGame(kDt);
    auto* s = g->world().FindByPath("Shaker")->GetComponent<ShakeCamera>();
    s->delay = 0.5f;
    // Begins in frame 1 (0.125 s): the shake starts in frame 5 (0.625 s) and moves the camera from 6.
    g->Step(5);
    EXPECT_TRUE(s->isShaking);
    EXPECT_EQ(CameraAt(g->world()), (engine::Vec3{5, 5, -10}));
    g->Step();
    EXPECT_NE(CameraAt(g->world()), (engine::Vec3{5, 5, -10}));
}

TEST(FxShake, StartShakeRestartsAtFullAmplitudeAndLength) {
    auto g = FxGame(kDt);
    auto* s = g->world().FindByPath("Shaker")->GetComponent<ShakeCamera>();
    g->Step(6);
    EXPECT_LT(s->strength.x, 0.5f);
    s->StartShake();
    EXPECT_EQ(s->strength, (engine::Vec3{0.5f, 0.5f, 0}));
    EXPECT_FLOAT_EQ(s->shakeTime, 1);
}

}  // namespace
