// Contact callbacks through components: begin once, stay every frame, both sides, and colliders
// taken out mid-frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ContactInfo.h"
#include "engine/core/GameObject.h"
#include "engine/data/EngineServices.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactSystem.h"
#include "engine/store/Store.h"

namespace {

// Runs a real engine world frame by frame and counts the trigger callbacks that overlapping
// circles deliver to a component on each object. The fixture writes a layer table to a temporary
// directory, builds the engine services over it, and gives each body a circle collider plus a
// counting component. Tests place bodies, run frames and compare the counts. Positions are set
// directly between frames, so overlap follows from centres, radii and the layer table alone.
struct Counts {
    int enter = 0, stay = 0;
};

class Toucher : public engine::Component {
    ENGINE_COMPONENT(Toucher)
  public:
    Counts counts;
    Counts* outlives = nullptr;  // counts kept outside, for a toucher that removes itself
    bool disableOtherOnEnter = false, destroySelfOnEnter = false;
    void OnTriggerEnter2D(const engine::ContactInfo& c) override {
        ++counts.enter;
        // Both tallies go up before the flags act, so a callback that destroys its own object is
        // still counted.
        if (outlives) ++outlives->enter;
        if (disableOtherOnEnter) c.otherCollider->SetEnabled(false);
        if (destroySelfOnEnter) world().Destroy(&gameObject());
    }
    void OnTriggerStay2D(const engine::ContactInfo&) override {
        ++counts.stay;
        if (outlives) ++outlives->stay;
    }
};
const engine::ClassInfo& Toucher::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<Toucher>("Toucher").Build();
    return info;
}

struct Physics {
    std::filesystem::path dir;
    engine::World world;
    engine::Store store;
    std::unique_ptr<engine::EngineServices> services;
    Physics() {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("sortie-contacts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the services are built.
        std::ofstream(dir / "physics.yaml") << "layers: [default, shot, enemy, zone]\n"
                                               "meets: [[shot, enemy], [zone, enemy], [zone, shot]]\n";
        world.dataRoots() = {dir.string()};
        world.SetStore(&store);
        services = std::make_unique<engine::EngineServices>(world, nullptr);
    }
    ~Physics() {
        // The scene is cleared while the services still exist; they go next, before the world they
        // were constructed with.
        world.ClearScene();
        services.reset();
        std::filesystem::remove_all(dir);
    }
    Toucher* Body(const char* name, int layer, float x, float y, float radius) {
        auto* o = world.CreateObject(name);
        o->SetLayer(layer);
        o->transform().SetLocalPosition({x, y, 0});
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
        return o->AddComponent<Toucher>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame();
    }
};

// Each value is the layer's position in the physics.yaml list, so the two orders must change
// together.
enum { kDefault, kShot, kEnemy, kZone };

TEST(Contacts, BeginOnceAndStayEveryFrameOnBothSides) {
    Physics p;
    auto* shot = p.Body("shot", kShot, 0, 0, 0.5f);
    // Centres 0.6 apart with radii adding up to 1.0 overlap; at x = 5 they are well clear.
    auto* enemy = p.Body("enemy", kEnemy, 0.6f, 0, 0.5f);
    p.Frames(30);
    // Components created before frame 1 start in frame 1; contacts run after start.
    EXPECT_EQ(shot->counts.enter, 1);
    // 30 stays in 30 frames means the frame that begins a contact also delivers a stay.
    EXPECT_EQ(shot->counts.stay, 30);
    EXPECT_EQ(enemy->counts.enter, 1);
    EXPECT_EQ(enemy->counts.stay, 30);
    enemy->transform().SetLocalPosition({5, 0, 0});
    // A frame has to run while they are apart, or the move away and back would go unnoticed.
    p.Frames(1);
    enemy->transform().SetLocalPosition({0.6f, 0, 0});
    p.Frames(1);
    EXPECT_EQ(shot->counts.enter, 2);  // apart, then together again: a new begin
}

TEST(Contacts, LayersThatNeverMeetAreNotTouched) {
    Physics p;
    // They overlap completely, but the table has no shot with shot pair.
    auto* a = p.Body("a", kShot, 0, 0, 1);
    auto* b = p.Body("b", kShot, 0, 0, 1);
    p.Frames(3);
    EXPECT_EQ(a->counts.enter + a->counts.stay + b->counts.enter + b->counts.stay, 0);
}

TEST(Contacts, DisabledDeactivatedOrRemovedSidesGetNoCallbacks) {
    Physics p;
    auto* shot = p.Body("shot", kShot, 0, 0, 0.5f);
    auto* enemy = p.Body("enemy", kEnemy, 0, 0, 0.5f);
    shot->gameObject().GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
    p.Frames(2);
    EXPECT_EQ(enemy->counts.enter, 0);
    shot->gameObject().GetComponent<engine::CircleCollider2D>()->SetEnabled(true);
    p.Frames(1);
    EXPECT_EQ(enemy->counts.enter, 1);
    shot->gameObject().SetActive(false);
    p.Frames(1);
    // The one stay comes from the frame that began the contact; the frame after deactivation adds
    // none.
    EXPECT_EQ(enemy->counts.stay, 1);
}

TEST(Contacts, ColliderTakenOutDuringDispatchMissesLaterCallbacksOfTheFrame) {
    Physics p;
    // A shot that removes itself on its first contact touches two enemies in the same frame.
    Counts shotCounts;
    auto* shot = p.Body("shot", kShot, 0, 0, 0.5f);
    shot->destroySelfOnEnter = true;
    shot->outlives = &shotCounts;  // the shot is freed at the end of the frame
    auto* e1 = p.Body("e1", kEnemy, 0.2f, 0, 0.5f);
    auto* e2 = p.Body("e2", kEnemy, -0.2f, 0, 0.5f);
    p.Frames(1);
    // One, not two: the shot's contact with the second enemy is dropped as well.
    EXPECT_EQ(shotCounts.enter, 1);
    EXPECT_EQ(e1->counts.enter + e2->counts.enter, 0);  // the shot was gone before their side ran
    EXPECT_EQ(shotCounts.stay, 0);
}

TEST(Contacts, LargeZoneMeetsManySmallColliders) {
    Physics p;
    auto* zone = p.Body("zone", kZone, 0, 0, 50);
    std::vector<Toucher*> small;
    // Centres run from x = -9 to 8.91 and y = -5 to 4, all well inside the zone's radius of 50.
    // Neighbours overlap too, but enemies don't meet enemies, so each counts only the zone.
    for (int i = 0; i < 200; ++i)
        small.push_back(p.Body("e", kEnemy, -9.0f + 0.09f * i, (i % 10) - 5.0f, 0.2f));
    p.Frames(2);
    EXPECT_EQ(zone->counts.enter, 200);
    EXPECT_EQ(zone->counts.stay, 400);
    for (auto* s : small) EXPECT_EQ(s->counts.enter, 1);
}

TEST(Contacts, ObjectSpawnedThisFrameHasNoContactUntilTheNext) {
    Physics p;
    auto* enemy = p.Body("enemy", kEnemy, 0, 0, 0.5f);
    p.Frames(1);
    p.Body("shot", kShot, 0, 0, 0.5f);  // created between frames: starts (and touches) next frame
    p.Frames(1);
    // The first frame ran with the enemy alone, so this begin comes from the second.
    EXPECT_EQ(enemy->counts.enter, 1);
}

}  // namespace
