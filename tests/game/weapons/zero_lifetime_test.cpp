// A zero lifetime is one frame: whatever removes itself with no delay before its first frame (a shot
// or homing shot with removeAfter 0, a blast with explosionTime 0, a RemoveAfter of 0) lives through
// that first frame and leaves at its end, and its contacts of that frame count, once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "WeaponTestKit.h"
#include "engine/data/SceneLoader.h"
#include "game/battle/RemoveAfter.h"
#include "game/weapons/ExplosionCrl.h"
#include "game/weapons/Shot.h"
#include "game/weapons/ShotSkil.h"

namespace {

using weapontest::Arena;
using weapontest::DamageRecorder;

// Spawns a template in its first Update: a copy created in the middle of a frame, as a weapon's
// shots and a dying enemy's blast are.
class SpawnInUpdate : public engine::Component {
    ENGINE_COMPONENT(SpawnInUpdate)
  public:
    engine::TemplateRef what;
    void Update() override {
        if (what) world().Instantiate(what, {}, {});
        what = {};
    }
};
const engine::ClassInfo& SpawnInUpdate::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<SpawnInUpdate>("SpawnInUpdate").Build();
    return info;
}

struct Case {
    const char* name;
    const char* templatePath;
    float hit;  // the damage the target takes from it, once
    std::function<void(engine::GameObject& prototype)> zeroLifetime;
};

const Case kCases[] = {
    {"shot", "shots/bullet", 10,
     [](engine::GameObject& p) { p.GetComponent<game::Shot>()->removeAfter = 0; }},
    {"homing shot", "shots/homing", 7,
     [](engine::GameObject& p) { p.GetComponent<game::ShotSkil>()->removeAfter = 0; }},
    {"blast", "effects/blast", 1,
     [](engine::GameObject& p) { p.GetComponent<game::ExplosionCrl>()->explosionTime = 0; }},
    {"blast with RemoveAfter", "effects/blast", 1,
     [](engine::GameObject& p) { p.AddComponent<game::RemoveAfter>()->removeAfter = 0; }},
};

// Counts the live copies of the case's template (by the root's name).
size_t Copies(Arena& a, const std::string& name) {
    size_t n = 0;
    for (engine::GameObject* o : a.world().objects())
        if (!o->removed() && o->name() == name) ++n;
    return n;
}

TEST(ZeroLifetime, SpawnedBetweenFramesItHitsOnceInItsFirstFrameAndLeavesAtItsEnd) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Arena a;
        auto* target = a.SpawnWith<DamageRecorder>("targets/enemy");
        engine::TemplateRef t = engine::SceneLoader(a.world()).LoadTemplate(c.templatePath);
        ASSERT_TRUE(t);
        c.zeroLifetime(*t.prototype());
        engine::GameObject* copy = a.world().Instantiate(t, {}, {});
        ASSERT_NE(copy, nullptr);
        const std::string name = copy->name();
        a.Step();
        EXPECT_EQ(target->hits, std::vector<float>{c.hit});
        EXPECT_EQ(Copies(a, name), 0u);
        a.Step(3);
        EXPECT_EQ(target->hits.size(), 1u);
    }
}

TEST(ZeroLifetime, SpawnedInTheMiddleOfAFrameItLivesThroughTheNextOne) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Arena a;
        auto* target = a.SpawnWith<DamageRecorder>("targets/enemy");
        engine::TemplateRef t = engine::SceneLoader(a.world()).LoadTemplate(c.templatePath);
        ASSERT_TRUE(t);
        c.zeroLifetime(*t.prototype());
        const std::string name = t.prototype()->name();
        a.world().CreateObject("Spawner")->AddComponent<SpawnInUpdate>()->what = t;
        a.Step();  // the spawner starts and spawns in its first update
        EXPECT_EQ(Copies(a, name), 1u) << "gone in the frame that created it";
        EXPECT_TRUE(target->hits.empty());
        a.Step();  // the copy's first frame
        EXPECT_EQ(target->hits, std::vector<float>{c.hit});
        EXPECT_EQ(Copies(a, name), 0u);
        a.Step(3);
        EXPECT_EQ(target->hits.size(), 1u);
    }
}

}  // namespace
