// The frame contract, checked with a probe that records its hooks.
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/store/Store.h"

using probe::Log;
using probe::Probe;

namespace {

struct Fixture {
    engine::World world;
    engine::Store store;
    Fixture() {
        world.SetStore(&store);
        // 0.125 is a power of two, so its small multiples are exact in a float and a delay of 0.25
        // s is exactly two frames.
        world.SetFrameTime(0.125f);
        world.RegisterClass(Probe::Describe());
        // Lines left by an earlier test in the same process would otherwise fail the comparison.
        Log().clear();
    }
    Probe* Make(const std::string& label, bool active = true) {
        auto* o = world.CreateObject(label);
        // Deactivating must come before AddComponent, which would otherwise run Awake right away.
        if (!active) o->SetActive(false);
        auto* p = o->AddComponent<Probe>();
        p->label = label;
        return p;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame();
    }
};

struct Case {
    const char* name;
    std::function<void(Fixture&)> run;
    std::vector<std::string> expected;
};

class FrameOrder : public ::testing::TestWithParam<Case> {};

// Each case gets a fresh world, and the whole log is compared, so an extra line fails the test
// just as a missing or misplaced one does.
TEST_P(FrameOrder, HooksRunInContractOrder) {
    Fixture f;
    GetParam().run(f);
    EXPECT_EQ(Log(), GetParam().expected);
}

// The number that starts an expected line is the world's frame when it was logged; 0 means before
// the first RunFrame. Within a frame, one step finishes for all objects before the next step
// begins.
const Case kCases[] = {
    {"created_before_first_frame",
     [](Fixture& f) {
         f.Make("a");
         f.Make("b");
         f.Frames(2);
     },
     {"0 a Awake", "0 b Awake", "1 a Start", "1 b Start", "1 a Update", "1 b Update", "1 a LateUpdate",
      "1 b LateUpdate", "2 a Update", "2 b Update", "2 a LateUpdate", "2 b LateUpdate"}},
    {"spawned_in_update_starts_next_frame",
     [](Fixture& f) {
         auto* a = f.Make("a");
         // Awake of s runs inside Make, hence its place between a's Update and LateUpdate. Frame 1
         // gives s nothing more: its Start, Update and LateUpdate all begin in frame 2.
         a->onUpdate = [&f](Probe&) { f.Make("s"); };
         f.Frames(2);
     },
     {"0 a Awake", "1 a Start", "1 a Update", "1 s Awake", "1 a LateUpdate", "2 s Start", "2 a Update",
      "2 s Update", "2 a LateUpdate", "2 s LateUpdate"}},
    {"spawned_in_start_and_in_routine",
     [](Fixture& f) {
         auto* a = f.Make("a");
         a->onStart = [&f](Probe&) { f.Make("s"); };
         a->onUpdate = [&f](Probe& p) {
             // The fixture is passed as a parameter because the coroutine keeps its parameters in
             // its own frame. A capture would live in this temporary lambda, which is gone by the
             // time the routine resumes. The resumption falls after the Updates of frame 2 and
             // before its LateUpdates, which is where "2 r Awake" appears.
             p.StartRoutine([](Fixture& fx) -> engine::Routine {
                 co_await engine::NextFrame{};
                 fx.Make("r");
             }(f));
         };
         f.Frames(3);
     },
     {"0 a Awake", "1 a Start", "1 s Awake", "1 a Update", "1 a LateUpdate", "2 s Start", "2 a Update",
      "2 s Update", "2 r Awake", "2 a LateUpdate", "2 s LateUpdate", "3 r Start", "3 a Update", "3 s Update",
      "3 r Update", "3 a LateUpdate", "3 s LateUpdate", "3 r LateUpdate"}},
    {"removed_mid_frame_runs_to_end_of_frame",
     [](Fixture& f) {
         auto* a = f.Make("a");
         f.Make("b");
         // Destroy only marks the object here: a still gets its LateUpdate in frame 1, and
         // OnDestroy follows after the last LateUpdate of that frame.
         a->onUpdate = [&f](Probe& p) { f.world.Destroy(&p.gameObject()); };
         f.Frames(2);
     },
     {"0 a Awake", "0 b Awake", "1 a Start", "1 b Start", "1 a Update", "1 b Update", "1 a LateUpdate",
      "1 b LateUpdate", "1 a OnDestroy", "2 b Update", "2 b LateUpdate"}},
    {"deactivation_ends_routines",
     [](Fixture& f) {
         auto* a = f.Make("a");
         a->onStart = [](Probe& p) { p.StartRoutine(p.Wait(0.25f)); };
         // The wait begun in Start would be due in frame 3. Four frames are run to show that it
         // never resumes, and a also loses its LateUpdate in frame 1.
         a->onUpdate = [](Probe& p) { p.gameObject().SetActive(false); };
         f.Frames(4);
     },
     {"0 a Awake", "1 a Start", "1 a Wait begin", "1 a Update"}},
    {"awake_on_first_activation",
     [](Fixture& f) {
         auto* b = f.Make("b", false);
         auto* a = f.Make("a");
         a->onUpdate = [b](Probe&) {
             b->gameObject().SetActive(true);
             // This line comes after "1 b Awake", which shows that Awake runs within the SetActive
             // call rather than later in the frame.
             Log().push_back("after SetActive");
         };
         f.Frames(2);
     },
     // b was created first, so it comes first in every step once it runs.
     {"0 a Awake", "1 a Start", "1 a Update", "1 b Awake", "after SetActive", "1 a LateUpdate", "2 b Start",
      "2 b Update", "2 a Update", "2 b LateUpdate", "2 a LateUpdate"}},
    {"wait_seconds_resumes_first_frame_reaching_due_time",
     // dt 0.125: started at t = 0.125 (frame 1) with 0.25 s → due 0.375 → frame 3.
     [](Fixture& f) {
         auto* a = f.Make("a");
         a->onUpdate = [](Probe& p) { p.StartRoutine(p.Wait(0.25f)); };
         f.Frames(4);
         // Only the routine's own lines are kept, so this case does not depend on the hook order
         // checked by the others.
         Log().erase(std::remove_if(Log().begin(), Log().end(),
                                    [](const std::string& s) { return s.find("Wait") == std::string::npos; }),
                     Log().end());
     },
     {"1 a Wait begin", "3 a Wait end"}},
    {"next_frame_and_wait_zero_resume_next_frame",
     [](Fixture& f) {
         auto* a = f.Make("a");
         a->onUpdate = [](Probe& p) { p.StartRoutine(p.Frames()); };
         f.Frames(4);
         Log().erase(
             std::remove_if(Log().begin(), Log().end(),
                            [](const std::string& s) { return s.find("Frames") == std::string::npos; }),
             Log().end());
     },
     {"1 a Frames begin", "2 a Frames 1", "3 a Frames 2"}},
    {"awaiting_a_routine_resumes_in_the_frame_it_ends",
     [](Fixture& f) {
         auto* a = f.Make("a");
         a->onUpdate = [](Probe& p) { p.StartRoutine(p.Outer()); };
         f.Frames(4);
         Log().erase(std::remove_if(Log().begin(), Log().end(),
                                    [](const std::string& s) {
                                        return s.find("Wait") == std::string::npos &&
                                               s.find("Outer") == std::string::npos;
                                    }),
                     Log().end());
     },
     {"1 a Outer begin", "1 a Wait begin", "3 a Wait end", "3 a Outer end"}},
    {"zero_delay_invoke_from_late_update_runs_same_frame",
     [](Fixture& f) {
         auto* a = f.Make("a");
         // Delayed calls that are due run after the LateUpdate step, so one added during that step
         // with no delay still makes it into frame 1.
         a->onLate = [](Probe& p) { p.Invoke("Ping", 0); };
         f.Frames(2);
     },
     {"0 a Awake", "1 a Start", "1 a Update", "1 a LateUpdate", "1 a Ping", "2 a Update", "2 a LateUpdate"}},
    {"invoke_repeating_then_cancel",
     [](Fixture& f) {
         auto* a = f.Make("a");
         // First due at once in frame 1 (t = 0.125), then every two frames: t = 0.375 is frame 3
         // and t = 0.625 is frame 5.
         a->onStart = [](Probe& p) { p.InvokeRepeating("Ping", 0, 0.25f); };
         f.Frames(5);
         // The next Ping would come in frame 7, within the three further frames, so its absence
         // proves the cancel.
         a->CancelInvoke("Ping");
         f.Frames(3);
         Log().erase(std::remove_if(Log().begin(), Log().end(),
                                    [](const std::string& s) { return s.find("Ping") == std::string::npos; }),
                     Log().end());
     },
     {"1 a Ping", "3 a Ping", "5 a Ping"}},
    {"delayed_removal",
     [](Fixture& f) {
         auto* a = f.Make("a");
         // Counted from t = 0, the delay is reached in frame 2 (2 × 0.125). The object still gets
         // all of that frame's hooks before OnDestroy, and frame 3 logs nothing.
         f.world.Destroy(&a->gameObject(), 0.25f);
         f.Frames(3);
     },
     {"0 a Awake", "1 a Start", "1 a Update", "1 a LateUpdate", "2 a Update", "2 a LateUpdate",
      "2 a OnDestroy"}},
};

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Contract, FrameOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameOrder, RunningRoutineThatDeactivatesItsObjectRunsToItsNextWait) {
    Fixture f;
    auto* a = f.Make("a");
    auto body = [](Probe& p) -> engine::Routine {
        p.Record("step 1");
        // Deactivating does not cut off the code that is running: step 2 is still logged, and the
        // routine ends at the co_await below.
        p.gameObject().SetActive(false);
        p.Record("step 2 after deactivating");
        co_await engine::NextFrame{};
        p.Record("never");
    };
    a->onUpdate = [&](Probe& p) { p.StartRoutine(body(p)); };
    f.Frames(3);
    EXPECT_EQ(Log(), (std::vector<std::string>{"0 a Awake", "1 a Start", "1 a Update", "1 a step 1",
                                               "1 a step 2 after deactivating"}));
}

TEST(Handles, ReferencesToRemovedComponentsReadEmpty) {
    Fixture f;
    auto* a = f.Make("a");
    engine::ComponentRef<Probe> ref(a);
    engine::ObjectRef oref(&a->gameObject());
    EXPECT_EQ(ref.get(), a);
    f.world.Destroy(&a->gameObject());
    // Removal is completed at the end of a frame, so one has to run before the handles read empty.
    // The raw pointer a must not be used after this.
    f.Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(oref);
}

TEST(Finding, FindWithTagSeesActiveObjectsOnlyFirstInCreationOrder) {
    Fixture f;
    auto* a = f.Make("a");
    auto* b = f.Make("b");
    auto* c = f.Make("c");
    a->gameObject().SetTag("Enemy");
    b->gameObject().SetTag("Enemy");
    c->gameObject().SetTag("Enemy");
    EXPECT_EQ(f.world.FindWithTag("Enemy"), &a->gameObject());
    a->gameObject().SetActive(false);
    EXPECT_EQ(f.world.FindWithTag("Enemy"), &b->gameObject());
    f.world.Destroy(&b->gameObject());
    f.Frames(1);
    EXPECT_EQ(f.world.FindWithTag("Enemy"), &c->gameObject());
    // With b removed and c retagged, a is the only object still tagged "Enemy", and it is
    // inactive, so the search finds nothing.
    c->gameObject().SetTag("Other");
    EXPECT_EQ(f.world.FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(f.world.FindWithTag("Nothing"), nullptr);
}

TEST(Transforms, ReparentingKeepsTheWorldPosition) {
    Fixture f;
    auto* parent = f.world.CreateObject("parent");
    parent->transform().SetLocalPosition({2, 1, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    auto* child = f.world.CreateObject("child");
    child->transform().SetLocalPosition({3, 3, 0});
    // Keeping the world position means working out a new local one: the offset from the parent is
    // (3, 3) - (2, 1) = (1, 2), which turned back by 90 degrees gives (2, -1). The local turn
    // becomes -90, so that the world turn stays 0.
    child->transform().SetParent(&parent->transform(), true);
    engine::Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    EXPECT_NEAR(child->transform().rotationZ(), 0, 1e-5);
    // Moving the parent to the origin leaves only the turned local position, which shows that the
    // child really follows its new parent.
    parent->transform().SetLocalPosition({0, 0, 0});
    p = child->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);  // local (2, -1) turned by 90 degrees → (1, 2)
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_EQ(f.world.FindByPath("parent/child"), child);
}

}  // namespace
