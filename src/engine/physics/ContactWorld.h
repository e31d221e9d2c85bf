#pragma once
// Trigger contacts over plain data: colliders registered by handle, placed every frame, and one Step
// that finds every overlapping pair whose layers meet and tells which pairs began this step.
//
// A frame, as the contact dispatcher drives it:
//   whenever a collider's pose, shape, layer or enabled state changes: SetPose / SetGeometry /
//   SetLayer / SetEnabled (the contact system pushes these as they happen)
//   Step()
//   for p in Entered(): if both IsLive: call a's enter hook with b, then (if both still live) b's with a
//   for p in Staying(): the same with the stay hooks
// Both lists are sorted by the colliders' `order` (first by the lower side, then by the other), so a
// run replays the same callbacks in the same order. A collider disabled or removed while the
// callbacks run is no longer live and takes part in no later callback of that frame.
//
// A pair begins (enters) on the first Step that finds it overlapping and stays on every Step that
// finds it, the first included. It ends when either side is removed or disabled (even if it is
// enabled again before the next Step), its layers stop meeting, or the shapes part; overlapping again
// later is a new enter.
//
// Cost: a uniform grid rebuilt on every Step; only colliders of layers that meet are put in it, and
// a cell only pairs up entries of layers that meet. After the first frames of a steady scene a Step
// allocates nothing (every buffer is kept and reused).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/WorldShape.h"

namespace engine {

// A collider's handle. A stale handle (removed collider, even if its slot was reused) is never live
// and every setter ignores it.
struct ColliderId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
    bool operator==(const ColliderId&) const = default;
};

enum class ColliderShape : uint8_t { Circle, Box };

// A collider in its object's local frame: the offset is scaled and turned with the object; a box
// turns with the object (an oriented box in the world).
struct ColliderDesc {
    ColliderShape shape = ColliderShape::Circle;
    float radius = 0.5f;  // circle
    Vec2 size{1, 1};      // box, full width and height
    Vec2 offset{};
    int layer = 0;          // 0..31
    uint64_t userData = 0;  // the owner's id, handed back in every pair
    uint64_t order = 0;     // creation order of the collider: the sort key of the pair lists
};

// One contact. order(a) < order(b) (equal orders: the older handle slot first).
struct ContactPair {
    ColliderId a, b;
    uint64_t userA = 0, userB = 0;
};

// A collider's outline in world units for the debug overlay. Circle: center and radius. Box: the
// four corners counter-clockwise.
struct ShapeOutline {
    ColliderId id;
    ColliderShape shape = ColliderShape::Circle;
    Vec2 center;
    float radius = 0;
    Vec2 corners[4];
    int layer = 0;
    bool enabled = true;
    uint64_t userData = 0;
};

// What the last Step did, for benchmarks and the debug overlay.
struct ContactStats {
    uint32_t colliders = 0;  // taking part (enabled, on a layer that meets one present)
    uint32_t cellsX = 0, cellsY = 0;
    float cellSize = 0;        // world units
    uint64_t cellEntries = 0;  // collider-in-cell entries
    uint64_t candidates = 0;   // entry pairs of meeting layers that shared a cell
    uint64_t exactTests = 0;   // pairs whose bounds overlapped, tested exactly once each
    uint32_t pairs = 0, entered = 0;
};

class ContactWorld {
  public:
    static constexpr int kLayerCount = 32;

    // Every pair of layers meets until told otherwise.
    ContactWorld();

    // Registers a collider, enabled, at the origin, unturned, scale 1. Throws std::invalid_argument
    // for a layer outside 0..31 (and std::length_error past 2^30 - 1 colliders). `reuse`, when it is
    // an index kept by Remove, is the index it gets, under a new handle: a pooled copy that comes
    // back keeps its index, so the indexes of copies follow the order of the copies, and a
    // walk over them (poses pushed in update order, the step's own walk) reads the index table front
    // to back rather than anywhere.
    ColliderId Add(const ColliderDesc& desc, uint32_t reuse = kNoIndex);
    static constexpr uint32_t kNoIndex = UINT32_MAX;
    // Ends the collider's pairs at once (it is no longer live); a stale handle is ignored. With
    // `keepIndex` the index is held for an Add that asks for it, until ReleaseIndex.
    void Remove(ColliderId id, bool keepIndex = false);
    // Frees an index kept by Remove; does nothing to an index in use or already free.
    void ReleaseIndex(uint32_t index);
    // The owner's world placement: position, turn about z in degrees, scale.
    void SetPose(ColliderId id, Vec2 worldPos, float rotationDeg, Vec2 worldScale);
    // false when the collider is disabled or its object inactive. Turning it off ends its pairs at once.
    void SetEnabled(ColliderId id, bool enabled);
    // Throws std::invalid_argument for a layer outside 0..31. Takes effect at the next Step.
    void SetLayer(ColliderId id, int layer);
    // New shape, size and offset; layer, order, user data and current pairs are kept.
    void SetGeometry(ColliderId id, ColliderShape shape, float radius, Vec2 size, Vec2 offset);

    // Room for `colliders` registered at once and for twice the most pairs seen so far, so that a
    // scene reaching that many allocates nothing in Add or Step.
    void Reserve(size_t colliders);

    bool Contains(ColliderId id) const;
    // Registered, enabled, and neither removed nor disabled since the last Step.
    bool IsLive(ColliderId id) const;
    uint64_t UserData(ColliderId id) const;  // 0 for a stale handle
    size_t Count() const { return count_; }

    // Layers outside 0..31 throw std::invalid_argument. Symmetric.
    void SetLayersMeet(int a, int b, bool meet);
    bool LayersMeet(int a, int b) const;
    // World units per grid cell; 0 (the default) sizes cells from the median collider on every Step.
    void SetCellSize(float worldUnits) { fixedCellSize_ = worldUnits > 0 ? worldUnits : 0; }

    void Step();
    // Pairs that began on the last Step, and every pair overlapping on it (the new ones included).
    // Valid until the next Step; Remove/SetEnabled during dispatch leave them untouched.
    std::span<const ContactPair> Entered() const { return entered_; }
    std::span<const ContactPair> Staying() const { return staying_; }
    const ContactStats& stats() const { return stats_; }

    // Every registered collider's outline at its current pose, disabled ones included (see `enabled`).
    template <class Fn>
    void ForEachShape(Fn&& fn) const {
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].alive) fn(Outline(i));
    }

  private:
    // Colliders are stored in creation order, (order, handle index), so that walking them and
    // writing their poses in the order objects update both go through memory front to back. A
    // handle finds its collider through `ids_`.
    struct Slot {
        uint32_t id = 0;  // the handle's index
        ColliderDesc desc;
        Vec2 pos;
        float rotation = 0;
        float cosR = 1, sinR = 0;
        Vec2 scale{1, 1};
        // Identity of the collider's current stretch of taking part: renewed on Add and on every
        // disable, so pairs recorded under an older serial have ended.
        uint32_t serial = 0;
        bool alive = false;
        bool enabled = true;
        bool leftThisFrame = false;  // removed or disabled since the last Step
    };
    struct IdEntry {
        uint32_t slot = 0;  // place in slots_ while alive
        uint32_t generation = 0;
        bool alive = false;
        bool kept = false;  // removed, its index held for the collider that had it
    };
    uint32_t TakeFreeIndex(uint32_t reuse);
    // One collider in one cell: its bounds, and its rank in the low 30 bits of `tag` with two "home"
    // bits above: bit 30, the cell is in the collider's lowest column; bit 31, in its lowest row. A
    // pair is tested only in the cell where the two together have both home bits.
    struct GridEntry {
        Aabb box;
        uint32_t tag;
    };
    struct RankInfo {
        ColliderId id;
        uint64_t userData;
    };

    Slot* Find(ColliderId id);
    const Slot* Find(ColliderId id) const;
    void MarkLeft(Slot& s);
    void CompactSlots();
    ShapeOutline Outline(uint32_t slot) const;
    static WorldShape PlaceSlot(const Slot& s);

    void CollectParticipants();
    void BuildGrid();
    void SortCellKeys(uint32_t bits);
    void FindPairs();
    void TrackPairs();

    std::vector<Slot> slots_;   // creation order; removed ones stay (not alive) until the next Step
    std::vector<IdEntry> ids_;  // by handle index
    std::vector<uint32_t> freeIds_;
    bool removedSinceStep_ = false;              // slots_ holds removed colliders
    uint32_t enabledOnLayer_[kLayerCount] = {};  // registered, enabled colliders per layer
    std::vector<uint32_t> leftSlots_;            // handle indexes whose leftThisFrame is set
    size_t count_ = 0;
    uint32_t nextSerial_ = 1;

    uint32_t meets_[kLayerCount];  // bit b of meets_[a]: layers a and b meet
    float fixedCellSize_ = 0;

    // Per Step, indexed by rank (position among the participants in order). "Slot" in the names
    // below is a handle index.
    std::vector<uint32_t> rankSlot_;
    std::vector<RankInfo> rankInfo_;
    std::vector<uint32_t> rankSerial_;
    std::vector<WorldShape> shapes_;
    std::vector<Aabb> bounds_;
    std::vector<uint8_t> groupOfRank_;
    Aabb allBounds_;                    // of every participant
    std::vector<uint32_t> rankOfSlot_;  // UINT32_MAX when not taking part
    uint32_t groupOfLayer_[kLayerCount];
    uint32_t groupCount_ = 0;
    std::vector<uint32_t> groupPairs_;  // (g1 << 8 | g2), g1 <= g2, for groups that meet

    // The last Step's ranks, and where each of them went in this Step (UINT32_MAX: it left).
    std::vector<uint32_t> prevRankOfSlot_, prevRankSerial_, remap_;

    // The grid: one entry per (collider, cell it covers), sorted by (cell, group, rank) with the
    // sort keys beside them, cell = y * cellsX + x; each run of one cell is that cell's contents.
    float originX_ = 0, originY_ = 0, invCell_ = 1;
    uint32_t cellsX_ = 1, cellsY_ = 1;
    uint32_t groupBits_ = 0;           // the group's bits at the bottom of a cell key
    std::vector<uint32_t> cellRange_;  // per rank: x0, y0, x1, y1
    std::vector<uint64_t> cellKeys_, keyTemp_;
    std::vector<uint32_t> radixCounts_;
    std::vector<GridEntry> entries_;
    std::vector<float> scratch_;

    // This Step's pairs as sorted rank keys; the last Step's, in its own ranks.
    std::vector<uint64_t> bounded_;  // rank pairs whose bounds overlap
    std::vector<uint64_t> keys_, prevKeys_, keyScratch_;
    std::vector<uint32_t> sortCounts_;
    std::vector<ContactPair> entered_, staying_;
    size_t mostPairs_ = 0;
    ContactStats stats_;
};

}  // namespace engine
