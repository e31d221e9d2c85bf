// The contact step on a stress battle: 1,000 enemies and 20,000 shots (half the player's, half the
// enemies') over the field x -9..9, y -5..5, everything moving a little each frame. Three variants:
//   /0  data/physics.yaml as the game ships it (player shots also meet enemy shots, to shoot them down)
//   /1  the same with shots never meeting shots
//   /2  as /0, but a shot that overlaps what it hits ends there, as in the game, and a new one is
//       fired from its side's edge of the field (collider removed and added again)
// Shots are spread over the whole field and never end in /0 and /1, so every one of them lies in an
// enemy or another shot about half the time: tens of thousands of pairs in every frame.
// Three broadphases find the same pairs with the same exact tests:
//   Grid        what the dispatcher runs: SetPose for every collider, then ContactWorld::Step (grid,
//               exact tests, sorted pairs, enter/stay)
//   Box2DTree   Box2D 2.4 b2DynamicTree, one tree per layer, MoveProxy with the frame's moves, then
//               queries of the smaller side of each meeting layer pair; pairs sorted the same way
//   BruteForce  every pair of colliders of meeting layers (layers that never meet are skipped whole)
// Then the grid's cost per object from 1k to 32k objects at the battle's density, and its heap
// allocations per frame. The movement itself is not timed.
#include <benchmark/benchmark.h>
#include <box2d/b2_dynamic_tree.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/ContactWorld.h"
#include "engine/physics/PairKeys.h"
#include "engine/physics/PhysicsConfig.h"
#include "engine/physics/WorldShape.h"

#include "BenchSupport.h"

namespace {

using namespace engine;

// ---- the workload ----

struct Body {
    ColliderDesc desc;
    Vec2 pos;
    float rotation = 0;
    Vec2 velocity;   // world units per frame
    float spin = 0;  // degrees per frame
};

struct Battle {
    std::vector<Body> bodies;
    uint32_t meets[32] = {};
    float halfW = 9, halfH = 5;
    int playerLayer = 0, enemyLayer = 0, playerShotLayer = 0, enemyShotLayer = 0;

    // With `recycleHits`, a shot that overlaps what it hits is gone after the frame, as in the game,
    // and a new one is fired from its side's edge of the field (a new collider, the next in order).
    bool recycleHits = false;
    std::vector<uint32_t> hits;
    std::vector<uint8_t> hit;
    std::mt19937 respawnRng{7};
    uint64_t nextOrder = 0;

    void NoteHit(uint32_t a, uint32_t b) {
        const int la = bodies[a].desc.layer, lb = bodies[b].desc.layer;
        auto hitBy = [&](int shot, int other) {
            return (shot == playerShotLayer && (other == enemyLayer || other == enemyShotLayer)) ||
                   (shot == enemyShotLayer && (other == playerLayer || other == playerShotLayer));
        };
        if (hitBy(la, lb) && !hit[a]) hit[a] = 1, hits.push_back(a);
        if (hitBy(lb, la) && !hit[b]) hit[b] = 1, hits.push_back(b);
    }
    // Sorted, so that every peer draws the new positions in the same order.
    void SortHits() { std::sort(hits.begin(), hits.end()); }
    void Respawn(uint32_t i) {
        std::uniform_real_distribution<float> x(-halfW, halfW), edge(0, 0.3f);
        Body& b = bodies[i];
        b.pos = {x(respawnRng),
                 b.desc.layer == playerShotLayer ? -halfH + edge(respawnRng) : halfH - edge(respawnRng)};
        b.desc.order = nextOrder++;
        hit[i] = 0;
    }

    // One frame of movement; what leaves the field comes back on the other side, so the crowd stays.
    void Advance() {
        for (Body& b : bodies) {
            b.pos = b.pos + b.velocity;
            if (b.pos.x > halfW) b.pos.x -= 2 * halfW;
            if (b.pos.x < -halfW) b.pos.x += 2 * halfW;
            if (b.pos.y > halfH) b.pos.y -= 2 * halfH;
            if (b.pos.y < -halfH) b.pos.y += 2 * halfH;
            b.rotation += b.spin;
            if (b.rotation >= 360) b.rotation -= 360;
        }
    }
};

PhysicsConfig GameLayers() {
    std::string path;
    if (const char* d = std::getenv("SORTIE_DATA"))
        path = std::string(d) + "/physics.yaml";
    else
        path =
            (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "physics.yaml").string();
    return PhysicsConfig::LoadFile(path);
}

// Enemies: circles of radius 0.3 and 0.6 x 0.45 boxes, drifting and turning. Player shots: 0.06 x 0.2
// boxes flying up; enemy shots: circles of radius 0.05 flying down. One player.
Battle MakeBattle(int enemies, int shots, float halfW, float halfH) {
    static const PhysicsConfig layers = GameLayers();
    Battle battle;
    battle.halfW = halfW;
    battle.halfH = halfH;
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            if (layers.Meet(a, b)) battle.meets[a] |= 1u << b;
    const int player = layers.LayerIndex("player"), enemy = layers.LayerIndex("enemy");
    const int playerShot = layers.LayerIndex("playerShot"), enemyShot = layers.LayerIndex("enemyShot");
    battle.playerLayer = player;
    battle.enemyLayer = enemy;
    battle.playerShotLayer = playerShot;
    battle.enemyShotLayer = enemyShot;

    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> x(-halfW, halfW), y(-halfH, halfH), unit(-1, 1), turn(0, 360);
    auto add = [&](Body b) {
        b.desc.order = b.desc.userData = battle.bodies.size();  // userData: the body's index
        battle.bodies.push_back(b);
    };
    Body p;
    p.desc.layer = player;
    p.desc.radius = 0.35f;
    p.pos = {0, -halfH * 0.6f};
    add(p);
    for (int i = 0; i < enemies; ++i) {
        Body e;
        e.desc.layer = enemy;
        if (i % 2) {
            e.desc.shape = ColliderShape::Box;
            e.desc.size = {0.6f, 0.45f};
        } else {
            e.desc.radius = 0.3f;
        }
        e.pos = {x(rng), y(rng)};
        e.rotation = turn(rng);
        e.velocity = Vec2{unit(rng), unit(rng)} * (0.6f / 60);
        e.spin = unit(rng) * 1.5f;
        add(e);
    }
    for (int i = 0; i < shots; ++i) {
        Body s;
        s.pos = {x(rng), y(rng)};
        if (i % 2) {
            s.desc.layer = playerShot;
            s.desc.shape = ColliderShape::Box;
            s.desc.size = {0.2f, 0.06f};  // long along its heading
            s.rotation = 90 + unit(rng) * 10;
            s.velocity = Rotate({12.0f / 60, 0}, s.rotation);
        } else {
            s.desc.layer = enemyShot;
            s.desc.radius = 0.05f;
            s.rotation = -90 + unit(rng) * 30;
            s.velocity = Rotate({5.0f / 60, 0}, s.rotation);
        }
        add(s);
    }
    battle.nextOrder = battle.bodies.size();
    battle.hit.assign(battle.bodies.size(), 0);
    battle.hits.reserve(battle.bodies.size());
    return battle;
}

// variant 1: player shots and enemy shots do not meet; variant 2: shots end on their hits.
Battle StressBattle(int64_t variant) {
    Battle b = MakeBattle(1000, 20000, 9, 5);
    b.recycleHits = variant == 2;
    if (variant == 1) {
        b.meets[b.playerShotLayer] &= ~(1u << b.enemyShotLayer);
        b.meets[b.enemyShotLayer] &= ~(1u << b.playerShotLayer);
    }
    return b;
}

// The same density as the stress battle, for `objects` colliders in all.
Battle BattleOfSize(int objects) {
    int enemies = std::max(1, objects / 21);
    float scale = std::sqrt(objects / 21001.0f);
    return MakeBattle(enemies, objects - enemies - 1, 9 * scale, 5 * scale);
}

// ---- shapes for the peers, with the turn's sine and cosine kept while the turn stays ----

struct Placer {
    std::vector<float> rotation, cosR, sinR;
    std::vector<WorldShape> shapes;
    std::vector<Aabb> bounds;

    void Place(const Battle& battle) {
        const size_t n = battle.bodies.size();
        if (rotation.size() != n) {
            rotation.assign(n, NAN);
            cosR.assign(n, 1);
            sinR.assign(n, 0);
            shapes.resize(n);
            bounds.resize(n);
        }
        for (size_t i = 0; i < n; ++i) {
            const Body& b = battle.bodies[i];
            if (b.rotation != rotation[i]) {
                rotation[i] = b.rotation;
                cosR[i] = std::cos(b.rotation * kDegToRad);
                sinR[i] = std::sin(b.rotation * kDegToRad);
            }
            const ColliderDesc& d = b.desc;
            shapes[i] = d.shape == ColliderShape::Circle
                            ? PlaceCircle(b.pos, cosR[i], sinR[i], {1, 1}, d.offset, d.radius)
                            : PlaceBox(b.pos, cosR[i], sinR[i], {1, 1}, d.offset, d.size);
            bounds[i] = BoundsOf(shapes[i]);
        }
    }
};

// Colliders by layer, and the meeting layer pairs that have colliders on both sides.
struct LayerLists {
    std::vector<uint32_t> members[32];
    std::vector<std::pair<int, int>> pairs;

    explicit LayerLists(const Battle& battle) {
        for (uint32_t i = 0; i < battle.bodies.size(); ++i) members[battle.bodies[i].desc.layer].push_back(i);
        for (int a = 0; a < 32; ++a)
            for (int b = a; b < 32; ++b)
                if ((battle.meets[a] >> b & 1u) && !members[a].empty() && !members[b].empty())
                    pairs.emplace_back(a, b);
    }
};

// ---- the peers ----

struct TreePeer {
    Battle& battle;
    LayerLists lists;
    Placer placer;
    b2DynamicTree trees[32];
    std::vector<int32_t> proxy;
    std::vector<Vec2> lastPos;
    std::vector<uint64_t> keys, scratch;
    std::vector<uint32_t> counts;

    static b2AABB ToB2(const Aabb& a) {
        b2AABB r;
        r.lowerBound.Set(a.minX, a.minY);
        r.upperBound.Set(a.maxX, a.maxY);
        return r;
    }

    explicit TreePeer(Battle& b) : battle(b), lists(b) {
        placer.Place(battle);
        const size_t n = battle.bodies.size();
        proxy.resize(n);
        lastPos.resize(n);
        for (size_t i = 0; i < n; ++i) {
            proxy[i] = trees[battle.bodies[i].desc.layer].CreateProxy(
                ToB2(placer.bounds[i]), reinterpret_cast<void*>(static_cast<uintptr_t>(i)));
            lastPos[i] = placer.shapes[i].center;
        }
    }

    // Called back by b2DynamicTree::Query.
    uint32_t queryIndex = 0;
    bool self = false;
    bool QueryCallback(int32_t id) {
        const b2DynamicTree* tree = current;
        uint32_t j = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tree->GetUserData(id)));
        uint32_t i = queryIndex;
        if (self && j <= i) return true;
        if (!AabbsOverlap(placer.bounds[i], placer.bounds[j])) return true;  // fat bounds only touched
        if (ShapesOverlap(placer.shapes[i], placer.shapes[j]))
            keys.push_back(i < j ? MakePairKey(i, j) : MakePairKey(j, i));
        return true;
    }
    const b2DynamicTree* current = nullptr;

    void Step() {
        placer.Place(battle);
        for (size_t i = 0; i < battle.bodies.size(); ++i) {
            Vec2 c = placer.shapes[i].center;
            b2Vec2 d(c.x - lastPos[i].x, c.y - lastPos[i].y);
            trees[battle.bodies[i].desc.layer].MoveProxy(proxy[i], ToB2(placer.bounds[i]), d);
            lastPos[i] = c;
        }
        keys.clear();
        for (auto [a, b] : lists.pairs) {
            // Query with the side that has fewer colliders, into the other side's tree.
            int queried = lists.members[a].size() <= lists.members[b].size() ? a : b;
            int into = queried == a ? b : a;
            self = a == b;
            current = &trees[into];
            for (uint32_t i : lists.members[queried]) {
                queryIndex = i;
                current->Query(this, ToB2(placer.bounds[i]));
            }
        }
        SortPairKeys(keys, scratch, counts, static_cast<uint32_t>(battle.bodies.size()));
        if (battle.recycleHits) Recycle();
    }

    void Recycle() {
        for (uint64_t k : keys) battle.NoteHit(PairKeyFirst(k), PairKeySecond(k));
        battle.SortHits();
        for (uint32_t i : battle.hits) {
            battle.Respawn(i);
            const Body& b = battle.bodies[i];
            WorldShape w =
                b.desc.shape == ColliderShape::Circle
                    ? PlaceCircle(b.pos, placer.cosR[i], placer.sinR[i], {1, 1}, b.desc.offset, b.desc.radius)
                    : PlaceBox(b.pos, placer.cosR[i], placer.sinR[i], {1, 1}, b.desc.offset, b.desc.size);
            b2DynamicTree& tree = trees[b.desc.layer];
            tree.DestroyProxy(proxy[i]);
            proxy[i] =
                tree.CreateProxy(ToB2(BoundsOf(w)), reinterpret_cast<void*>(static_cast<uintptr_t>(i)));
            lastPos[i] = w.center;
        }
        battle.hits.clear();
    }
};

struct BrutePeer {
    Battle& battle;
    LayerLists lists;
    Placer placer;
    std::vector<uint64_t> keys, scratch;
    std::vector<uint32_t> counts;

    explicit BrutePeer(Battle& b) : battle(b), lists(b) {}

    void Step() {
        placer.Place(battle);
        keys.clear();
        for (auto [a, b] : lists.pairs) {
            const auto& la = lists.members[a];
            const auto& lb = lists.members[b];
            for (size_t x = 0; x < la.size(); ++x) {
                const uint32_t i = la[x];
                const Aabb bi = placer.bounds[i];
                for (size_t y = (a == b ? x + 1 : 0); y < lb.size(); ++y) {
                    const uint32_t j = lb[y];
                    if (!AabbsOverlap(bi, placer.bounds[j])) continue;
                    if (ShapesOverlap(placer.shapes[i], placer.shapes[j]))
                        keys.push_back(i < j ? MakePairKey(i, j) : MakePairKey(j, i));
                }
            }
        }
        SortPairKeys(keys, scratch, counts, static_cast<uint32_t>(battle.bodies.size()));
        if (battle.recycleHits) {
            for (uint64_t k : keys) battle.NoteHit(PairKeyFirst(k), PairKeySecond(k));
            battle.SortHits();
            for (uint32_t i : battle.hits) battle.Respawn(i);
            battle.hits.clear();
        }
    }
};

struct GridPeer {
    Battle& battle;
    ContactWorld world;
    std::vector<ColliderId> ids;

    explicit GridPeer(Battle& b, float cellSize = 0) : battle(b) {
        for (int a = 0; a < 32; ++a)
            for (int c = a; c < 32; ++c) world.SetLayersMeet(a, c, (battle.meets[a] >> c) & 1u);
        world.SetCellSize(cellSize);
        for (const Body& body : battle.bodies) ids.push_back(world.Add(body.desc));
    }
    // What the dispatcher does each frame: place every collider, then step.
    void Step() {
        for (size_t i = 0; i < ids.size(); ++i) {
            const Body& b = battle.bodies[i];
            world.SetPose(ids[i], b.pos, b.rotation, {1, 1});
        }
        world.Step();
        if (battle.recycleHits) {
            for (const ContactPair& p : world.Staying())
                battle.NoteHit(static_cast<uint32_t>(p.userA), static_cast<uint32_t>(p.userB));
            battle.SortHits();
            for (uint32_t i : battle.hits) {
                world.Remove(ids[i]);
                battle.Respawn(i);
                ids[i] = world.Add(battle.bodies[i].desc);
            }
            battle.hits.clear();
        }
    }
    std::vector<uint64_t> Keys() const {
        std::vector<uint64_t> k;
        for (const ContactPair& p : world.Staying())
            k.push_back(MakePairKey(static_cast<uint32_t>(p.userA), static_cast<uint32_t>(p.userB)));
        return k;
    }
};

// ---- benchmarks ----

// The game's own movement is not part of the contact step: it runs outside the timed part.
void AdvanceUntimed(benchmark::State& state, Battle& battle) {
    state.PauseTiming();
    battle.Advance();
    state.ResumeTiming();
}

// Frames run before timing, so that every buffer has grown to what the scene needs.
constexpr int kWarmFrames = 60;

void Report(benchmark::State& state, size_t objects, uint64_t pairs) {
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(objects),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RunGrid(benchmark::State& state, Battle& battle, GridPeer& grid) {
    for (int i = 0; i < kWarmFrames; ++i) {
        battle.Advance();
        grid.Step();
    }
    uint64_t allocsBefore = heapcount::Allocations();
    uint64_t entered = 0;
    for (auto _ : state) {
        AdvanceUntimed(state, battle);
        grid.Step();
        entered += grid.world.Entered().size();
    }
    const uint64_t allocs = heapcount::Allocations() - allocsBefore;  // before the counters below allocate
    Report(state, battle.bodies.size(), grid.world.Staying().size());
    const double frames = static_cast<double>(state.iterations());
    state.counters["entered"] = static_cast<double>(entered) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["cell"] = grid.world.stats().cellSize;
    state.counters["candidates"] = static_cast<double>(grid.world.stats().candidates);
    state.counters["exact_tests"] = static_cast<double>(grid.world.stats().exactTests);
}

void BM_Contacts_Grid(benchmark::State& state) {
    Battle battle = StressBattle(state.range(0));
    GridPeer grid(battle);
    // Once, before timing: the three broadphases must agree pair for pair.
    {
        const bool recycle = battle.recycleHits;
        battle.recycleHits = false;
        Battle copy = battle;
        TreePeer tree(copy);
        BrutePeer brute(copy);
        grid.Step();
        tree.Step();
        brute.Step();
        if (grid.Keys() != brute.keys || tree.keys != brute.keys) {
            state.SkipWithError("broadphases disagree");
            return;
        }
        battle.recycleHits = recycle;
    }
    RunGrid(state, battle, grid);
}
BENCHMARK(BM_Contacts_Grid)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The grid with fixed cell sizes (argument: hundredths of a world unit), against the automatic size.
void BM_Contacts_GridCellSize(benchmark::State& state) {
    Battle battle = StressBattle(state.range(1));
    GridPeer grid(battle, static_cast<float>(state.range(0)) / 100.0f);
    RunGrid(state, battle, grid);
}
BENCHMARK(BM_Contacts_GridCellSize)
    ->ArgsProduct({{15, 20, 30, 40, 60}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Warms the tree up, then times its steps (the moves themselves untimed).
void RunTree(benchmark::State& state, Battle& battle, TreePeer& tree) {
    for (int i = 0; i < kWarmFrames; ++i) {
        battle.Advance();
        tree.Step();
    }
    for (auto _ : state) {
        AdvanceUntimed(state, battle);
        tree.Step();
    }
    Report(state, battle.bodies.size(), tree.keys.size());
}

void BM_Contacts_Box2DTree(benchmark::State& state) {
    Battle battle = StressBattle(state.range(0));
    TreePeer tree(battle);
    RunTree(state, battle, tree);
}
BENCHMARK(BM_Contacts_Box2DTree)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Contacts_BruteForce(benchmark::State& state) {
    Battle battle = StressBattle(state.range(0));
    BrutePeer brute(battle);
    for (auto _ : state) {
        AdvanceUntimed(state, battle);
        brute.Step();
    }
    Report(state, battle.bodies.size(), brute.keys.size());
}
BENCHMARK(BM_Contacts_BruteForce)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Cost per object as the battle grows at the same density (the field grows with the crowd).
void BM_Contacts_GridScale(benchmark::State& state) {
    Battle battle = BattleOfSize(static_cast<int>(state.range(0)));
    GridPeer grid(battle);
    RunGrid(state, battle, grid);
}
BENCHMARK(BM_Contacts_GridScale)->RangeMultiplier(2)->Range(1 << 10, 1 << 15)->Unit(benchmark::kMicrosecond);

void BM_Contacts_Box2DTreeScale(benchmark::State& state) {
    Battle battle = BattleOfSize(static_cast<int>(state.range(0)));
    TreePeer tree(battle);
    RunTree(state, battle, tree);
}
BENCHMARK(BM_Contacts_Box2DTreeScale)
    ->RangeMultiplier(2)
    ->Range(1 << 10, 1 << 15)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
