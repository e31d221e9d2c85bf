// The contact world as the dispatcher sees it: which pairs enter and stay on each step, in which
// order, and how removal, disabling and layers end them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/ContactWorld.h"

namespace engine {
namespace {

// The name serves as both user data and sorting order, so in the logs below a pair reads from the
// lower number to the higher. Tests that need the two to differ change order afterwards.
ColliderDesc Circle(float radius, uint64_t name, int layer = 0, Vec2 offset = {}) {
    ColliderDesc d;
    d.shape = ColliderShape::Circle;
    d.radius = radius;
    d.offset = offset;
    d.layer = layer;
    d.userData = name;
    d.order = name;
    return d;
}

// Takes the shared fields from Circle and then sets the shape and size; the radius stays 0.
ColliderDesc Box(Vec2 size, uint64_t name, int layer = 0, Vec2 offset = {}) {
    ColliderDesc d = Circle(0, name, layer, offset);
    d.shape = ColliderShape::Box;
    d.size = size;
    return d;
}

// Runs one step and renders what a dispatcher would deliver: "E1-2" for an enter of the colliders
// whose user data are 1 and 2, "S1-2" for a stay, in delivery order.
std::string StepLog(ContactWorld& w) {
    w.Step();
    std::string log;
    // A pair that enters in this step is also in the staying list, so a first contact reads "E1-2
    // S1-2".
    for (const ContactPair& p : w.Entered())
        log += "E" + std::to_string(p.userA) + "-" + std::to_string(p.userB) + " ";
    for (const ContactPair& p : w.Staying())
        log += "S" + std::to_string(p.userA) + "-" + std::to_string(p.userB) + " ";
    // Removes the space after the last entry. The check is needed because pop_back on an empty
    // string is undefined, and a step without contacts must give "".
    if (!log.empty()) log.pop_back();
    return log;
}

// ---- the life of a pair, frame by frame ----

struct Frame {
    std::function<void(ContactWorld&, std::vector<ColliderId>&)> before;  // may be empty
    std::string expected;
};

// One scene and what each of its steps must report. colliders and positions run in parallel, so
// positions needs an entry for each collider.
struct LifeCase {
    const char* name;
    std::vector<ColliderDesc> colliders;  // added in this order; ids[i] is the i-th
    std::vector<Vec2> positions;
    std::vector<Frame> frames;
};

// i and to are copied into the closure, which runs long after this call has returned. The id is
// looked up in ids only then, so the change reaches whatever collider holds that place at the
// time.
auto Move(size_t i, Vec2 to) {
    return [=](ContactWorld& w, std::vector<ColliderId>& ids) { w.SetPose(ids[i], to, 0, {1, 1}); };
}
auto Enable(size_t i, bool on) {
    return [=](ContactWorld& w, std::vector<ColliderId>& ids) { w.SetEnabled(ids[i], on); };
}

// n steps in which nothing is changed beforehand and the same log is expected.
std::vector<Frame> Repeat(int n, const std::string& expected) {
    return std::vector<Frame>(size_t(n), {{}, expected});
}

// Joins the parts in order, so that a long run of equal frames can follow a special first one.
std::vector<Frame> Concat(std::vector<std::vector<Frame>> parts) {
    std::vector<Frame> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<LifeCase> LifeCases() {
    std::vector<LifeCase> cases;
    cases.push_back({"overlapping for 30 frames enters once and stays every frame",
                     {Circle(0.5f, 1), Circle(0.5f, 2)},
                     {{0, 0}, {0.8f, 0}},
                     Concat({{{{}, "E1-2 S1-2"}}, Repeat(29, "S1-2")})});
    cases.push_back({"parting ends the pair and overlapping again is a new enter",
                     {Circle(0.5f, 1), Circle(0.5f, 2)},
                     {{0, 0}, {0.8f, 0}},
                     {{{}, "E1-2 S1-2"},
                      {Move(1, {3, 0}), ""},
                      {{}, ""},
                      {Move(1, {0.9f, 0}), "E1-2 S1-2"},
                      {{}, "S1-2"}}});
    cases.push_back({"a disabled collider meets nothing and re-enabling is a new enter",
                     {Circle(0.5f, 1), Circle(0.5f, 2)},
                     {{0, 0}, {0.5f, 0}},
                     {{{}, "E1-2 S1-2"},
                      {Enable(1, false), ""},
                      {{}, ""},
                      {Enable(1, true), "E1-2 S1-2"},
                      {{}, "S1-2"}}});
    cases.push_back({"disabled and enabled again between two steps still ends the pair",
                     {Circle(0.5f, 1), Circle(0.5f, 2)},
                     {{0, 0}, {0.5f, 0}},
                     {{{}, "E1-2 S1-2"},
                      {[](ContactWorld& w, std::vector<ColliderId>& ids) {
                           w.SetEnabled(ids[0], false);
                           w.SetEnabled(ids[0], true);
                       },
                       "E1-2 S1-2"}}});
    cases.push_back({"removal ends the pair; a new collider in the freed slot enters afresh",
                     {Circle(0.5f, 1), Circle(0.5f, 2)},
                     {{0, 0}, {0.5f, 0}},
                     {{{}, "E1-2 S1-2"},
                      {[](ContactWorld& w, std::vector<ColliderId>& ids) {
                           w.Remove(ids[1]);
                           ids[1] = w.Add(Circle(0.5f, 3));  // takes the freed slot, same place
                           w.SetPose(ids[1], {0.5f, 0}, 0, {1, 1});
                       },
                       "E1-3 S1-3"},
                      {{}, "S1-3"},
                      {[](ContactWorld& w, std::vector<ColliderId>& ids) { w.Remove(ids[0]); }, ""},
                      {[](ContactWorld& w, std::vector<ColliderId>& ids) { w.Remove(ids[1]); }, ""},
                      {{}, ""},  // nothing left at all
                      {[](ContactWorld& w, std::vector<ColliderId>& ids) {
                           ids[0] = w.Add(Circle(0.5f, 4));
                           ids[1] = w.Add(Circle(0.5f, 5));
                       },
                       "E4-5 S4-5"}}});
    cases.push_back(
        {"layers that never meet are never paired",
         {Circle(0.5f, 1, 3), Circle(0.5f, 2, 3), Circle(0.5f, 3, 2)},
         {{0, 0}, {0.2f, 0}, {0.1f, 0}},
         {{{}, "E1-3 E2-3 S1-3 S2-3"},
          {[](ContactWorld& w, std::vector<ColliderId>&) { w.SetLayersMeet(2, 3, false); }, ""},
          {[](ContactWorld& w, std::vector<ColliderId>&) { w.SetLayersMeet(3, 3, true); }, "E1-2 S1-2"}}});
    cases.push_back(
        {"moving to a layer that does not meet ends the pair",
         {Circle(0.5f, 1, 3), Circle(0.5f, 2, 2)},
         {{0, 0}, {0.2f, 0}},
         {{{}, "E1-2 S1-2"},
          {[](ContactWorld& w, std::vector<ColliderId>& ids) { w.SetLayer(ids[1], 3); }, ""},
          {[](ContactWorld& w, std::vector<ColliderId>& ids) { w.SetLayer(ids[1], 2); }, "E1-2 S1-2"}}});
    cases.push_back({"pairs come sorted by the colliders' order, whatever the order of adding",
                     {Circle(0.5f, 30), Circle(0.5f, 10), Circle(0.5f, 20), Circle(0.5f, 5)},
                     {{0, 0}, {0.1f, 0}, {0.2f, 0}, {5, 5}},
                     {{{}, "E10-20 E10-30 E20-30 S10-20 S10-30 S20-30"},
                      {Move(3, {0.3f, 0}), "E5-10 E5-20 E5-30 S5-10 S5-20 S5-30 S10-20 S10-30 S20-30"}}});
    return cases;
}

TEST(ContactWorld, PairLifeFrameByFrame) {
    for (const LifeCase& c : LifeCases()) {
        SCOPED_TRACE(c.name);
        ContactWorld w;
        w.SetLayersMeet(3, 3, false);  // one layer that does not meet itself
        std::vector<ColliderId> ids;
        for (size_t i = 0; i < c.colliders.size(); ++i) {
            ids.push_back(w.Add(c.colliders[i]));
            // The pose is set before the first step, so the collider is never tested at the place
            // Add gave it.
            w.SetPose(ids.back(), c.positions[i], 0, {1, 1});
        }
        for (size_t f = 0; f < c.frames.size(); ++f) {
            // Calling an empty std::function throws, so frames without a change are passed over
            // here.
            if (c.frames[f].before) c.frames[f].before(w, ids);
            EXPECT_EQ(StepLog(w), c.frames[f].expected) << "frame " << f;
        }
    }
}

// ---- shapes: exact overlap after the broadphase ----

struct Placed {
    // A collider with its pose. Rotation is in degrees, and the defaults leave it unturned and at
    // its own size.
    ColliderDesc desc;
    Vec2 pos;
    float rotation = 0;
    Vec2 scale{1, 1};
};

struct ShapeCase {
    const char* name;
    Placed a, b;
    bool touch;
};

// Most rows sit close to the border between touching and apart, so a small error in the geometry
// changes the answer. Circles of 0.5 and 0.25 touch at exactly 0.75, which counts as contact, and
// not at 0.76. A circle of 0.1 set 0.06 beyond a box corner on both axes is about 0.085 away and
// touches; at 0.08 it is about 0.113 away and does not.
std::vector<ShapeCase> ShapeCases() {
    const float halfDiagonal = 0.70710678f;  // of a unit box
    // Scaling works the same way in numbers: a circle of 0.5 scaled by 1 and 3 takes the larger
    // factor, so it reaches 1.5 and meets one of 0.1 at 1.55. A box takes each axis on its own:
    // scaled by 4 along x it reaches 2 and touches at 2.05, but scaled along y it still ends at
    // 0.5, and 0.65 is out of reach for a circle of 0.1.
    return {
        {"circles edge to edge touch", {Circle(0.5f, 1), {0, 0}}, {Circle(0.25f, 2), {0.75f, 0}}, true},
        {"circles just apart", {Circle(0.5f, 1), {0, 0}}, {Circle(0.25f, 2), {0.76f, 0}}, false},
        {"box at 45° vs circle in the empty corner of its bounds",
         {Box({1, 1}, 1), {0, 0}, 45},
         {Circle(0.1f, 2), {0.55f, 0.55f}},
         false},
        {"box at 45° vs circle at its corner",
         {Box({1, 1}, 1), {0, 0}, 45},
         {Circle(0.1f, 2), {halfDiagonal + 0.09f, 0}},
         true},
        {"box at 45° vs circle just past its corner",
         {Box({1, 1}, 1), {0, 0}, 45},
         {Circle(0.1f, 2), {halfDiagonal + 0.11f, 0}},
         false},
        {"box vs circle at its corner, diagonally",
         {Box({1, 1}, 1), {0, 0}},
         {Circle(0.1f, 2), {0.5f + 0.06f, 0.5f + 0.06f}},
         true},
        {"box vs circle beyond its corner, diagonally",
         {Box({1, 1}, 1), {0, 0}},
         {Circle(0.1f, 2), {0.5f + 0.08f, 0.5f + 0.08f}},
         false},
        {"boxes apart only along the turned box's axis",
         {Box({1, 1}, 1), {0, 0}, 45},
         {Box({1, 1}, 2), {1.0f, 1.0f}},
         false},
        {"turned boxes corner into face",
         {Box({1, 1}, 1), {0, 0}, 45},
         {Box({1, 1}, 2), {halfDiagonal + 0.45f, 0}},
         true},
        {"long thin boxes crossing at right angles",
         {Box({4, 0.1f}, 1), {0, 0}},
         {Box({4, 0.1f}, 2), {0, 0}, 90},
         true},
        {"offset turns with the object",
         {Circle(0.1f, 1, 0, {1, 0}), {0, 0}, 90},
         {Circle(0.1f, 2), {0, 1}},
         true},
        {"offset is scaled by the object",
         {Circle(0.1f, 1, 0, {1, 0}), {0, 0}, 0, {3, 1}},
         {Circle(0.1f, 2), {3, 0}},
         true},
        {"negative scale mirrors the offset",
         {Circle(0.1f, 1, 0, {1, 0}), {0, 0}, 0, {-1, 1}},
         {Circle(0.1f, 2), {-1, 0}},
         true},
        {"radius grows with the larger scale",
         {Circle(0.5f, 1), {0, 0}, 0, {1, 3}},
         {Circle(0.1f, 2), {1.55f, 0}},
         true},
        {"box size grows with its own axis's scale",
         {Box({1, 1}, 1), {0, 0}, 0, {4, 1}},
         {Circle(0.1f, 2), {2.05f, 0}},
         true},
        {"box scaled along y does not grow along x",
         {Box({1, 1}, 1), {0, 0}, 0, {1, 4}},
         {Circle(0.1f, 2), {0.65f, 0}},
         false},
    };
}

TEST(ContactWorld, ExactOverlapOfShapes) {
    for (const ShapeCase& c : ShapeCases()) {
        SCOPED_TRACE(c.name);
        ContactWorld w;
        ColliderId a = w.Add(c.a.desc), b = w.Add(c.b.desc);
        w.SetPose(a, c.a.pos, c.a.rotation, c.a.scale);
        w.SetPose(b, c.b.pos, c.b.rotation, c.b.scale);
        w.Step();
        // An entering pair is listed as staying too, so a single step is enough to read the
        // result.
        EXPECT_EQ(w.Staying().size(), c.touch ? 1u : 0u);
        // The same pair with the sides swapped in order and position of the test.
        ContactWorld swapped;
        ColliderDesc da = c.a.desc, db = c.b.desc;
        // Exchanging the orders turns round which collider comes first in the pair, and adding b
        // before a also exchanges their slots. The answer must depend on neither.
        std::swap(da.order, db.order);
        ColliderId sb = swapped.Add(db), sa = swapped.Add(da);
        swapped.SetPose(sa, c.a.pos, c.a.rotation, c.a.scale);
        swapped.SetPose(sb, c.b.pos, c.b.rotation, c.b.scale);
        swapped.Step();
        EXPECT_EQ(swapped.Staying().size(), c.touch ? 1u : 0u);
    }
}

// ---- the grid against all pairs tested exactly ----

TEST(ContactWorld, LargeZoneMeetsEverySmallColliderInsideOnce) {
    ContactWorld w;
    w.SetCellSize(0.25f);  // the zone covers hundreds of cells
    // The order 1000 is above the names of the 153 small colliders, so the zone is the second
    // member of each of its pairs.
    ColliderId zone = w.Add(Box({10, 2}, 1000, 6));
    w.SetPose(zone, {0, 0}, 0, {1, 1});
    int inside = 0;
    uint64_t name = 1;
    for (int y = -4; y <= 4; ++y) {
        for (int x = -8; x <= 8; ++x, ++name) {
            ColliderId c = w.Add(Circle(0.05f, name, 7));
            Vec2 p{x * 0.7f, y * 0.3f};
            w.SetPose(c, p, 0, {1, 1});
            // The limits are the zone's half size plus the small radius: 5 + 0.05 and 1 + 0.05.
            // The steps of 0.7 and 0.3 keep clear of them, with 4.9 inside and 5.6 outside, 0.9
            // inside and 1.2 outside, so rounding cannot change the count of 15 * 7 = 105. No
            // circle lies near a corner, where this simple test would be wrong.
            if (std::fabs(p.x) <= 5.05f && std::fabs(p.y) <= 1.05f) ++inside;
        }
    }
    // Leaves the zone on layer 6 with the small ones on layer 7 as the only pairs possible here.
    w.SetLayersMeet(7, 7, false);
    w.Step();
    ASSERT_EQ(static_cast<int>(w.Entered().size()), inside);
    for (size_t i = 0; i < w.Staying().size(); ++i) {
        EXPECT_EQ(w.Staying()[i].userB, 1000u);  // the zone is created last
        if (i > 0) {
            // Strictly rising names show both that the list is sorted and that no collider appears
            // twice.
            EXPECT_LT(w.Staying()[i - 1].userA, w.Staying()[i].userA);  // each once, in order
        }
    }
}

// Far more candidate pairs in one frame than the step gathers at a time before testing them exactly.
TEST(ContactWorld, CrowdInOneSpotPairsEveryoneOnce) {
    ContactWorld w;
    const uint64_t n = 300;
    for (uint64_t i = 0; i < n; ++i) {
        ColliderId id = w.Add(i % 3 ? Circle(1.0f, i) : Box({1.5f, 1.5f}, i));
        // The centres lie within 0.016 by 0.012 of each other, far less than the smallest half
        // size of 0.75, so each pair overlaps however the boxes are turned.
        w.SetPose(id, {0.001f * float(i % 17), 0.001f * float(i % 13)}, float(i), {1, 1});
    }
    w.Step();
    // 300 * 299 / 2 = 44850 pairs. The size is asserted first, so the walk below compares lists of
    // the right length.
    ASSERT_EQ(w.Staying().size(), n * (n - 1) / 2);
    uint64_t expectA = 0, expectB = 1;
    for (const ContactPair& p : w.Staying()) {
        ASSERT_EQ(p.userA, expectA);
        ASSERT_EQ(p.userB, expectB);
        // Steps through the pairs in sorted order: (0, 1) to (0, 299), then B reaches 300, A
        // becomes 1 and B starts again at 2. A missing, repeated or misplaced pair breaks the
        // match at once.
        if (++expectB == n) expectB = ++expectA + 1;
    }
}

// Random scenes of mixed sizes, turns and layers: the grid finds exactly the pairs that testing
// every pair finds, each once and sorted, whatever the cell size.
TEST(ContactWorld, GridFindsExactlyThePairsOfTestingEveryPair) {
    // The fixed seed lets a failure be repeated. The generator is not reset between cell sizes, so
    // each of them gets a scene of its own.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-6, 6), unit(0, 1), angle(0, 360);
    for (float cellSize : {0.0f, 0.05f, 0.4f, 3.0f}) {
        SCOPED_TRACE(cellSize);
        ContactWorld w;
        w.SetCellSize(cellSize);
        for (int a = 0; a < 4; ++a)
            for (int b = a; b < 4; ++b) w.SetLayersMeet(a, b, (a + b) % 3 != 0);
        // Keeps a copy of what was given to the world, so that the expected pairs can be worked
        // out without asking it.
        struct Item {
            ColliderId id;
            ColliderDesc d;
            Vec2 p;
            float r;
        };
        std::vector<Item> items;
        for (uint64_t i = 0; i < 400; ++i) {
            // About one in twenty is large, 2 to 6 across, and the rest are 0.05 to 0.55, so that
            // for the smaller cell sizes some colliders span many cells.
            float size = unit(rng) < 0.05f ? 2 + 4 * unit(rng) : 0.05f + 0.5f * unit(rng);
            ColliderDesc d = unit(rng) < 0.5f ? Circle(size * 0.5f, i, int(i % 4))
                                              : Box({size, size * (0.2f + unit(rng))}, i, int(i % 4));
            // 7919 and 400 have no common factor, so this gives each order from 0 to 399 exactly
            // once; i = 1 becomes 319. Equal orders would leave the sorting of pairs open.
            // userData stays i, which is what later finds the item again.
            d.order = (i * 7919) % 400;  // creation order unrelated to adding order
            d.offset = {0.1f * unit(rng), 0};
            Item it{w.Add(d), d, {pos(rng), pos(rng)}, angle(rng)};
            w.SetPose(it.id, it.p, it.r, {1, 1});
            items.push_back(it);
        }
        // Nothing moves between the steps, so the same pairs are expected three times, and only
        // the first step may report enters.
        for (int frame = 0; frame < 3; ++frame) {
            w.Step();
            std::vector<std::pair<uint64_t, uint64_t>> expected, got;
            for (size_t i = 0; i < items.size(); ++i) {
                for (size_t j = 0; j < items.size(); ++j) {
                    const Item &a = items[i], &b = items[j];
                    // Taking only pairs with the lower order first counts each pair once and
                    // leaves out a collider with itself.
                    if (a.d.order >= b.d.order || !w.LayersMeet(a.d.layer, b.d.layer)) continue;
                    // Uses the engine's own shape functions with the same pose, so a difference
                    // points to the search for pairs and not to the geometry.
                    auto place = [](const Item& it) {
                        float r = it.r * kDegToRad;
                        return it.d.shape == ColliderShape::Circle
                                   ? PlaceCircle(it.p, std::cos(r), std::sin(r), {1, 1}, it.d.offset,
                                                 it.d.radius)
                                   : PlaceBox(it.p, std::cos(r), std::sin(r), {1, 1}, it.d.offset, it.d.size);
                    };
                    if (ShapesOverlap(place(a), place(b))) expected.emplace_back(a.d.order, b.d.order);
                }
            }
            // Both lists hold orders, and got is left as it was delivered, so the comparison
            // checks the sorting along with the content.
            std::sort(expected.begin(), expected.end());
            for (const ContactPair& p : w.Staying())
                got.emplace_back(items[p.userA].d.order, items[p.userB].d.order);
            EXPECT_EQ(got, expected);
            EXPECT_EQ(w.Entered().size(), frame == 0 ? w.Staying().size() : 0u);
        }
    }
}

// ---- dispatch: colliders switched off or removed while callbacks run ----

TEST(ContactWorld, ColliderSwitchedOffDuringDispatchTakesNoPartInLaterCallbacks) {
    ContactWorld w;
    ColliderId shot = w.Add(Circle(0.1f, 1));
    ColliderId enemyA = w.Add(Circle(0.5f, 2));
    ColliderId enemyB = w.Add(Circle(0.5f, 3));
    ColliderId blast = w.Add(Circle(1.0f, 4));
    // All four share one centre, so each meets each other: 4 * 3 / 2 = 6 pairs.
    for (ColliderId id : {shot, enemyA, enemyB, blast}) w.SetPose(id, {0, 0}, 0, {1, 1});
    w.Step();
    ASSERT_EQ(w.Entered().size(), 6u);

    // The shot's first enter removes it; enemyA's enter with enemyB switches enemyB off and on.
    std::vector<std::string> delivered;
    auto deliver = [&](const ContactPair& p, const char* hook) {
        // The lists were made by the step and still name colliders that an earlier callback
        // removed or switched off, so both sides have to be checked before each delivery.
        if (!w.IsLive(p.a) || !w.IsLive(p.b)) return;
        delivered.push_back(std::string(hook) + std::to_string(p.userA) + "-" + std::to_string(p.userB));
        if (p.a == shot) w.Remove(shot);
        if (p.a == enemyA && p.b == enemyB) {
            w.SetEnabled(enemyB, false);
            w.SetEnabled(enemyB, true);  // back on, but only for the next frame
            w.Add(Circle(0.5f, 9));      // spawned during dispatch: not part of this frame
        }
    };
    for (const ContactPair& p : w.Entered()) deliver(p, "E");
    for (const ContactPair& p : w.Staying()) deliver(p, "S");
    // After E1-2 the shot is gone, so 1-3 and 1-4 are passed over. E2-3 is delivered and switches
    // off enemyB, which leaves E2-4, drops E3-4, and lets only 2-4 through among the staying
    // pairs.
    EXPECT_EQ(delivered, (std::vector<std::string>{"E1-2", "E2-3", "E2-4", "S2-4"}));
    EXPECT_FALSE(w.IsLive(shot));
    EXPECT_FALSE(w.Contains(shot));
    // enemyB is enabled again but does not count as live until the next step has taken it in.
    EXPECT_FALSE(w.IsLive(enemyB));

    // Next frame: enemyB is back and enters again; the shot is gone; the spawn enters.
    EXPECT_EQ(StepLog(w), "E2-3 E2-9 E3-4 E3-9 E4-9 S2-3 S2-4 S2-9 S3-4 S3-9 S4-9");
    EXPECT_TRUE(w.IsLive(enemyB));
}

TEST(ContactWorld, StaleHandlesAreIgnored) {
    ContactWorld w;
    ColliderId a = w.Add(Circle(0.5f, 1));
    w.Remove(a);
    // Removing a second time through the same handle must do nothing, and above all not free the
    // slot twice.
    w.Remove(a);
    ColliderId b = w.Add(Circle(0.5f, 2));  // reuses the slot
    // The index alone is the same for both handles, so it is something else in the handle that
    // tells the old collider from the new one.
    ASSERT_EQ(a.index, b.index);
    EXPECT_FALSE(w.Contains(a));
    EXPECT_FALSE(w.IsLive(a));
    EXPECT_TRUE(w.IsLive(b));
    // These calls name the slot that now belongs to b. If only the index were looked at, the first
    // would switch b off.
    w.SetEnabled(a, false);
    w.SetPose(a, {100, 100}, 0, {1, 1});
    EXPECT_TRUE(w.IsLive(b));
    // A stale handle reads as user data 0, so a collider with user data 0 cannot be told from a
    // missing one by this call alone.
    EXPECT_EQ(w.UserData(a), 0u);
    EXPECT_EQ(w.UserData(b), 2u);
    EXPECT_FALSE(w.IsLive(ColliderId{}));
    EXPECT_EQ(w.Count(), 1u);
}

// A pooled copy's collider asks for the index it had: while the world keeps it for it, it gets it
// back (under a new handle) and no one else gets it; an index not kept is asked for in vain.
TEST(ContactWorld, AKeptIndexComesBackToTheColliderThatHadIt) {
    ContactWorld w;
    std::vector<ColliderId> ids;
    for (uint64_t n = 1; n <= 4; ++n) ids.push_back(w.Add(Circle(0.5f, n)));
    w.Remove(ids[1], /*keepIndex=*/true);
    w.Remove(ids[2]);  // freed: the next add without a kept index takes it

    const ColliderId other = w.Add(Circle(0.5f, 5));
    EXPECT_EQ(other.index, ids[2].index);
    EXPECT_EQ(w.Add(Circle(0.5f, 6), ids[3].index).index, 4u);  // in use: not taken again
    const ColliderId back = w.Add(Circle(0.5f, 7), ids[1].index);
    EXPECT_EQ(back.index, ids[1].index);
    EXPECT_NE(back.generation, ids[1].generation);
    EXPECT_FALSE(w.IsLive(ids[1]));
    EXPECT_TRUE(w.IsLive(back));

    // Many rounds of leaving and coming back: each keeps its index, and nothing leaks into the free
    // list (an add without asking still gets a new index).
    ids[1] = back;
    for (int round = 0; round < 50; ++round) {
        w.Remove(ids[1], true);
        w.Remove(ids[0], true);
        ids[0] = w.Add(Circle(0.5f, 8), ids[0].index);
        ids[1] = w.Add(Circle(0.5f, 9), ids[1].index);
        ASSERT_EQ(ids[0].index, 0u);
        ASSERT_EQ(ids[1].index, back.index);
    }
    EXPECT_EQ(w.Add(Circle(0.5f, 10)).index, 5u);

    // Released, a kept index is free for anyone; a second release, or one of an index in use,
    // changes nothing.
    w.Remove(ids[1], true);
    w.ReleaseIndex(ids[1].index);
    w.ReleaseIndex(ids[1].index);
    w.ReleaseIndex(ids[0].index);
    EXPECT_EQ(w.Add(Circle(0.5f, 11)).index, ids[1].index);
    EXPECT_EQ(w.Add(Circle(0.5f, 12)).index, 6u);
    EXPECT_EQ(w.Count(), 7u);
}

TEST(ContactWorld, LayersOutsideTheTableAreRejected) {
    ContactWorld w;
    // Layers run from 0 to 31: 32 and -1 are refused, and 31 below is the highest that is
    // accepted.
    EXPECT_THROW(w.Add(Circle(0.5f, 1, 32)), std::invalid_argument);
    EXPECT_THROW(w.SetLayersMeet(-1, 0, true), std::invalid_argument);
    ColliderId a = w.Add(Circle(0.5f, 1, 31));
    EXPECT_THROW(w.SetLayer(a, 40), std::invalid_argument);
}

TEST(ContactWorld, OutlinesFollowThePose) {
    ContactWorld w;
    ColliderId box = w.Add(Box({2, 1}, 1, 0, {1, 0}));
    ColliderId circle = w.Add(Circle(0.5f, 2));
    w.SetPose(box, {10, 0}, 90, {1, 1});
    w.SetPose(circle, {0, 3}, 0, {2, 2});
    // A disabled collider is still listed, with its flag cleared, so whoever draws the outlines
    // can tell the two apart.
    w.SetEnabled(circle, false);
    std::vector<ShapeOutline> seen;
    w.ForEachShape([&](const ShapeOutline& o) { seen.push_back(o); });
    ASSERT_EQ(seen.size(), 2u);
    // Picks the outlines by shape, so the test does not depend on the order in which they are
    // visited.
    const ShapeOutline& b = seen[0].shape == ColliderShape::Box ? seen[0] : seen[1];
    const ShapeOutline& c = seen[0].shape == ColliderShape::Box ? seen[1] : seen[0];
    EXPECT_NEAR(b.center.x, 10, 1e-5);
    // The offset turns with the object: (1, 0) by 90 degrees becomes (0, 1), and added to (10, 0)
    // gives (10, 1).
    EXPECT_NEAR(b.center.y, 1, 1e-5);
    // Turned 90°: the 2-wide box now stands 2 high. Corners counter-clockwise from (-x, -y) local.
    const Vec2 want[4] = {{10.5f, 0}, {10.5f, 2}, {9.5f, 2}, {9.5f, 0}};
    // The first corner, traced: local (-1, -0.5) turned by 90 degrees is (0.5, -1), and from the
    // centre (10, 1) that is (10.5, 0).
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(b.corners[i].x, want[i].x, 1e-5) << i;
        EXPECT_NEAR(b.corners[i].y, want[i].y, 1e-5) << i;
    }
    // The outline carries the scaled radius, 0.5 * 2 = 1, and not the one from the description.
    EXPECT_FLOAT_EQ(c.radius, 1.0f);
    EXPECT_FALSE(c.enabled);
    EXPECT_EQ(c.userData, 2u);
}

}  // namespace
}  // namespace engine
