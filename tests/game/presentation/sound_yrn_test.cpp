// YRNPlaySound: one random clip of its list, once, through another object's audio source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/presentation/YRNPlaySound.h"
#include "game/weapons/WeaponTestKit.h"

namespace {

using weapontest::Arena;
using YRN::YRNPlaySound;

// An unknown name fails the test but does not stop it: a fatal ASSERT cannot be used in a function
// that returns a value, so the reference goes back with its negative id.
engine::ClipRef Clip(Arena& a, const char* name) {
    engine::ClipRef c;
    c.id = a.world().ResolveAsset("clip", name);
    EXPECT_GE(c.id, 0) << name;
    return c;
}

engine::GameObject* Speaker(Arena& a, const char* tag) {
    engine::GameObject* o = a.world().CreateObject(tag);
    o->SetTag(tag);
    o->AddComponent<engine::AudioSource>();
    return o;
}

// The list and tag are set after the component is added, which is early enough because the clip is
// picked in the next frame. A null `tag` keeps the component's default, which finds the
// "GameController" speakers below; an empty string is not null and replaces it.
YRNPlaySound* Player(Arena& a, std::vector<const char*> clips, const char* tag = nullptr) {
    auto* p = a.world().CreateObject("Effect")->AddComponent<YRNPlaySound>();
    for (const char* c : clips) p->audioList.push_back(Clip(a, c));
    if (tag) p->audioSourceTag = tag;
    return p;
}

TEST(YRNPlaySound, PicksTheClipAtTheFloorOfRTimesTheCount) {
    struct Case {
        float r;
        size_t count, index;
    };
    // For example 0.3333 x 3 = 0.9999 gives index 0, 0.34 x 3 = 1.02 gives 1, and 1 x 3 = 3 is
    // held at 2.
    const Case cases[] = {
        {0, 3, 0},     {0.3333f, 3, 0}, {0.34f, 3, 1},
        {0.99f, 3, 2}, {1, 3, 2},  // r = 1 may be drawn: the last clip, not one past it
        {1, 1, 0},     {0.5f, 1, 0},    {0.5f, 4, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YRNPlaySound::ClipIndex(c.r, c.count), c.index) << "r " << c.r << " of " << c.count;
}

TEST(YRNPlaySound, WithOneClipAlwaysPlaysThatClipOnceBeforeItsFirstFrame) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        Arena a("empty");
        // Seeded before the frame that plays, so each pass runs from a different random state;
        // with one clip the index must be 0 for all of them.
        a.world().random().Seed(seed);
        Speaker(a, "GameController");
        Player(a, {"cue_b"});
        EXPECT_EQ(a.AllCues(), 0u);
        a.Step();
        EXPECT_EQ(a.Cues("cue_b"), 1u) << "seed " << seed;
        a.Step(10);
        EXPECT_EQ(a.AllCues(), 1u);
    }
}

TEST(YRNPlaySound, SpreadsItsPicksOverTheWholeList) {
    Arena a("empty");
    Speaker(a, "GameController");
    // An even spread gives about 100 plays per clip. The bound of 60 lies nearly five standard
    // deviations below that (about 8 each), so chance alone hardly ever fails it.
    for (int i = 0; i < 300; ++i) Player(a, {"cue_a", "cue_b", "cue_c"});
    a.Step();
    EXPECT_EQ(a.AllCues(), 300u);
    for (const char* c : {"cue_a", "cue_b", "cue_c"}) EXPECT_GT(a.Cues(c), 60u) << c;
}

TEST(YRNPlaySound, PlaysOnTheTaggedObjectSoRemovingItselfDoesNotStopTheClip) {
    Arena a("empty");
    Speaker(a, "Speaker");
    YRNPlaySound* p = Player(a, {"cue_a"}, "Speaker");
    a.Step();
    a.world().Destroy(&p->gameObject());
    a.Step();
    ASSERT_EQ(a.game.audio().plays().size(), 1u);
    EXPECT_EQ(a.game.audio().plays()[0].clip, "cue_a");
}

TEST(YRNPlaySound, CanBeCalledDirectlyAndByName) {
    Arena a("empty");
    Speaker(a, "GameController");
    YRNPlaySound* p = Player(a, {"cue_c"});
    a.Step();
    // Start has no once-only guard: the frame, the direct call and the message each add a play,
    // which makes three.
    p->Start();
    a.world().SendMessage(&p->gameObject(), "Start");
    EXPECT_EQ(a.Cues("cue_c"), 3u);
}

TEST(YRNPlaySound, PlaysNothingWithoutATagAListATaggedObjectOrItsSource) {
    struct Case {
        const char* name;
        std::vector<const char*> clips;
        const char* sourceTag;
        bool speakerHasSource;
    };
    // Each row takes away one condition and keeps the others, so the silence can only come from
    // the one named.
    const Case cases[] = {
        {"empty list", {}, "GameController", true},
        {"empty tag", {"cue_a"}, "", true},
        {"no object with the tag", {"cue_a"}, "Nobody", true},
        {"tagged object without an audio source", {"cue_a"}, "GameController", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena a("empty");
        engine::GameObject* speaker = a.world().CreateObject("GameController");
        speaker->SetTag("GameController");
        if (c.speakerHasSource) speaker->AddComponent<engine::AudioSource>();
        Player(a, c.clips, c.sourceTag);
        a.Step();
        EXPECT_EQ(a.AllCues(), 0u);
    }
}

}  // namespace
