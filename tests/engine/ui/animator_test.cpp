// The animator's opening state holds still: no glide from the origin after the first frame.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "platform/headless/HeadlessGame.h"

namespace {

TEST(AnimatorOpening, StaysInItsOpeningStateOnLaterFrames) {
    platform::HeadlessGame game({});
    auto* o = game.world().CreateObject("Panel");
    auto* a = o->AddComponent<engine::Animator>();
    engine::AnimatorState hidden;
    hidden.name = "hidden";
    hidden.position = {0, -800};
    a->states.push_back(hidden);
    a->transitionTime = 0.3f;
    for (int f = 0; f < 10; ++f) {
        game.Step(1);
        EXPECT_FLOAT_EQ(o->transform().localPosition().y, -800) << "frame " << f + 1;
    }
}

}  // namespace
