// The sound cue singleton: one clip per event, played through its own object's audio source, and
// only the first manager of a scene serves.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "game/presentation/SoundManager.h"
#include "game/weapons/WeaponTestKit.h"

namespace {

using game::SoundManager;
using weapontest::Arena;

engine::ClipRef Clip(Arena& a, const char* name) {
    engine::ClipRef c;
    c.id = a.world().ResolveAsset("clip", name);
    EXPECT_GE(c.id, 0) << name;
    return c;
}

// A manager on its own object, every clip set to `prefix` + the event.
SoundManager* AddManager(Arena& a, const char* objectName, bool withSource = true) {
    engine::GameObject* o = a.world().CreateObject(objectName);
    if (withSource) o->AddComponent<engine::AudioSource>();
    auto* m = o->AddComponent<SoundManager>();
    m->sndExplosion = Clip(a, "cue_enemy");
    m->itemPicUp = Clip(a, "cue_item");
    m->bicExplosion = Clip(a, "cue_blast");
    m->playerExp = Clip(a, "cue_player");
    m->playerShot = Clip(a, "cue_shot");
    m->levelUpSound = Clip(a, "cue_level");
    return m;
}

TEST(SoundManager, EachCuePlaysItsOwnClipOnceDirectlyAndByName) {
    struct Case {
        const char* op;
        void (SoundManager::*call)();
        const char* clip;
    };
    const Case cases[] = {
        {"PlaySound", &SoundManager::PlaySound, "cue_enemy"},
        {"ItemPickUpSound", &SoundManager::ItemPickUpSound, "cue_item"},
        {"BicExplotion", &SoundManager::BicExplotion, "cue_blast"},
        {"PlayerExp", &SoundManager::PlayerExp, "cue_player"},
        {"ShotSound", &SoundManager::ShotSound, "cue_shot"},
        {"LevelUpSound", &SoundManager::LevelUpSound, "cue_level"},
    };
    Arena a("empty");
    SoundManager* m = AddManager(a, "Sounds");
    a.Step();
    ASSERT_EQ(SoundManager::instance.get(), m);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        a.game.audio().Clear();
        (m->*c.call)();
        a.world().SendMessage(&m->gameObject(), c.op);
        ASSERT_EQ(a.AllCues(), 2u);
        EXPECT_EQ(a.Cues(c.clip), 2u);
    }
}

TEST(SoundManager, CuesOverlapWithinAFrame) {
    Arena a("empty");
    SoundManager* m = AddManager(a, "Sounds");
    a.Step();
    for (int i = 0; i < 3; ++i) m->ShotSound();
    m->PlaySound();
    EXPECT_EQ(a.Cues("cue_shot"), 3u);
    EXPECT_EQ(a.Cues("cue_enemy"), 1u);
}

TEST(SoundManager, TheFirstCreatedServesUntilItIsGone) {
    Arena a("empty");
    SoundManager* first = AddManager(a, "First");
    SoundManager* second = AddManager(a, "Second");
    second->playerShot = Clip(a, "cue_a");
    a.Step();
    EXPECT_EQ(SoundManager::instance.get(), first);
    SoundManager::instance->ShotSound();
    EXPECT_EQ(a.Cues("cue_shot"), 1u);
    EXPECT_EQ(a.Cues("cue_a"), 0u);

    // Removed: the reference reads as empty and the other manager does not step in by itself.
    a.world().Destroy(&first->gameObject());
    a.Step();
    EXPECT_EQ(SoundManager::instance.get(), nullptr);

    // A manager created while there is no live instance takes the place.
    SoundManager* third = AddManager(a, "Third");
    EXPECT_EQ(SoundManager::instance.get(), third);
}

TEST(SoundManager, TheNextSceneManagerServesAfterASceneChange) {
    Arena a("arena");
    a.Step();
    SoundManager* old = SoundManager::instance.get();
    ASSERT_NE(old, nullptr);
    a.game.LoadScene("arena");
    SoundManager* fresh = SoundManager::instance.get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&fresh->gameObject(), a.world().FindWithTag("GameController"));
}

TEST(SoundManager, StaysSilentWithoutSourceOrClipOrBeforeItsFirstFrame) {
    {
        Arena a("empty");
        SoundManager* m = AddManager(a, "Sounds");
        m->ShotSound();  // awake, but the audio source is taken before the first frame
        EXPECT_EQ(a.AllCues(), 0u);
        a.Step();
        m->playerShot = engine::ClipRef();
        m->ShotSound();
        EXPECT_EQ(a.AllCues(), 0u);
        m->PlaySound();
        EXPECT_EQ(a.AllCues(), 1u);
    }
    {
        Arena a("empty");
        SoundManager* m = AddManager(a, "Sounds", /*withSource=*/false);
        a.Step();
        m->ShotSound();
        EXPECT_EQ(a.AllCues(), 0u);
    }
}

}  // namespace
