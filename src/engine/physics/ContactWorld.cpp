#include "engine/physics/ContactWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/PairKeys.h"

namespace engine {

namespace {

constexpr uint32_t kNone = UINT32_MAX;

// Automatic cell edge = this many times the median collider's larger bounds extent. Measured on the
// battle workload (bench/contacts_bench.cpp): small cells keep the per-cell cross products short while
// the common collider still covers only one to four cells.
constexpr float kCellScale = 2.0f;
// The median is taken over at most this many colliders, picked at an even stride.
constexpr uint32_t kMedianSample = 255;
// Cells of the grid at most: max(kMinCellCap, kCellsPerCollider * colliders). A scene spread wider
// than that at the wanted cell size gets coarser cells.
constexpr uint64_t kMinCellCap = 1024;
constexpr uint64_t kCellsPerCollider = 4;

void CheckLayer(int layer) {
    if (layer < 0 || layer >= ContactWorld::kLayerCount)
        throw std::invalid_argument("collision layer " + std::to_string(layer) + " is outside 0..31");
}

bool Finite(const Aabb& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
}

}  // namespace

ContactWorld::ContactWorld() {
    std::fill(std::begin(meets_), std::end(meets_), ~0u);
    std::fill(std::begin(groupOfLayer_), std::end(groupOfLayer_), kNone);
}

// ---- registry ----

ContactWorld::Slot* ContactWorld::Find(ColliderId id) {
    if (id.index >= slots_.size()) return nullptr;
    Slot& s = slots_[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
}

const ContactWorld::Slot* ContactWorld::Find(ColliderId id) const {
    return const_cast<ContactWorld*>(this)->Find(id);
}

ColliderId ContactWorld::Add(const ColliderDesc& desc) {
    CheckLayer(desc.layer);
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    uint32_t generation = s.generation;
    s = Slot{};
    s.desc = desc;
    s.generation = generation;
    s.serial = nextSerial_++;
    s.alive = true;
    ++count_;

    OrderEntry e{desc.order, index, generation};
    if (!byOrder_.empty()) {
        const OrderEntry& last = byOrder_.back();
        if (last.order > e.order || (last.order == e.order && last.slot > e.slot)) orderDirty_ = true;
    }
    byOrder_.push_back(e);
    return {index, generation};
}

void ContactWorld::MarkLeft(Slot& s) {
    if (s.leftThisFrame) return;
    s.leftThisFrame = true;
    leftSlots_.push_back(static_cast<uint32_t>(&s - slots_.data()));
}

void ContactWorld::Remove(ColliderId id) {
    Slot* s = Find(id);
    if (!s) return;
    MarkLeft(*s);
    s->alive = false;
    ++s->generation;  // every outstanding handle goes stale now
    freeSlots_.push_back(id.index);
    --count_;
}

void ContactWorld::SetPose(ColliderId id, Vec2 worldPos, float rotationDeg, Vec2 worldScale) {
    Slot* s = Find(id);
    if (!s) return;
    s->pos = worldPos;
    s->scale = worldScale;
    if (rotationDeg != s->rotation) {
        s->rotation = rotationDeg;
        if (rotationDeg == 0.0f) {
            s->cosR = 1;
            s->sinR = 0;
        } else {
            float r = rotationDeg * kDegToRad;
            s->cosR = std::cos(r);
            s->sinR = std::sin(r);
        }
    }
}

void ContactWorld::SetEnabled(ColliderId id, bool enabled) {
    Slot* s = Find(id);
    if (!s || s->enabled == enabled) return;
    s->enabled = enabled;
    if (!enabled) {
        s->serial = nextSerial_++;
        MarkLeft(*s);
    }
}

void ContactWorld::SetLayer(ColliderId id, int layer) {
    CheckLayer(layer);
    if (Slot* s = Find(id)) s->desc.layer = layer;
}

void ContactWorld::SetGeometry(ColliderId id, ColliderShape shape, float radius, Vec2 size, Vec2 offset) {
    if (Slot* s = Find(id)) {
        s->desc.shape = shape;
        s->desc.radius = radius;
        s->desc.size = size;
        s->desc.offset = offset;
    }
}

bool ContactWorld::Contains(ColliderId id) const { return Find(id) != nullptr; }

bool ContactWorld::IsLive(ColliderId id) const {
    const Slot* s = Find(id);
    return s && s->enabled && !s->leftThisFrame;
}

uint64_t ContactWorld::UserData(ColliderId id) const {
    const Slot* s = Find(id);
    return s ? s->desc.userData : 0;
}

void ContactWorld::SetLayersMeet(int a, int b, bool meet) {
    CheckLayer(a);
    CheckLayer(b);
    if (meet) {
        meets_[a] |= 1u << b;
        meets_[b] |= 1u << a;
    } else {
        meets_[a] &= ~(1u << b);
        meets_[b] &= ~(1u << a);
    }
}

bool ContactWorld::LayersMeet(int a, int b) const {
    CheckLayer(a);
    CheckLayer(b);
    return (meets_[a] >> b) & 1u;
}

// ---- shapes ----

WorldShape ContactWorld::PlaceSlot(const Slot& s) const {
    const ColliderDesc& d = s.desc;
    return d.shape == ColliderShape::Circle ? PlaceCircle(s.pos, s.cosR, s.sinR, s.scale, d.offset, d.radius)
                                            : PlaceBox(s.pos, s.cosR, s.sinR, s.scale, d.offset, d.size);
}

ShapeOutline ContactWorld::Outline(uint32_t slot) const {
    const Slot& s = slots_[slot];
    WorldShape w = PlaceSlot(s);
    ShapeOutline o;
    o.id = {slot, s.generation};
    o.shape = s.desc.shape;
    o.center = w.center;
    o.layer = s.desc.layer;
    o.enabled = s.enabled;
    o.userData = s.desc.userData;
    if (w.box) {
        Vec2 ax = w.axis * w.half.x;
        Vec2 ay = Vec2{-w.axis.y, w.axis.x} * w.half.y;
        o.corners[0] = w.center - ax - ay;
        o.corners[1] = w.center + ax - ay;
        o.corners[2] = w.center + ax + ay;
        o.corners[3] = w.center - ax + ay;
    } else {
        o.radius = w.half.x;
    }
    return o;
}

// ---- the step ----

void ContactWorld::Step() {
    CollectParticipants();
    BuildGrid();
    FindPairs();
    TrackPairs();
}

// Ranks the colliders that take part this step, in (order, slot) order, and places their shapes.
void ContactWorld::CollectParticipants() {
    for (uint32_t slot : leftSlots_) slots_[slot].leftThisFrame = false;
    leftSlots_.clear();

    std::erase_if(byOrder_, [this](const OrderEntry& e) {
        const Slot& s = slots_[e.slot];
        return !s.alive || s.generation != e.generation;
    });
    if (orderDirty_) {
        std::sort(byOrder_.begin(), byOrder_.end(), [](const OrderEntry& a, const OrderEntry& b) {
            return a.order != b.order ? a.order < b.order : a.slot < b.slot;
        });
        orderDirty_ = false;
    }

    // Only layers that meet a layer present this step take part at all.
    uint32_t present = 0;
    for (const OrderEntry& e : byOrder_) {
        const Slot& s = slots_[e.slot];
        if (s.enabled) present |= 1u << s.desc.layer;
    }
    uint32_t taking = 0;
    for (int l = 0; l < kLayerCount; ++l)
        if (((present >> l) & 1u) && (meets_[l] & present)) taking |= 1u << l;
    groupCount_ = 0;
    for (int l = 0; l < kLayerCount; ++l) groupOfLayer_[l] = ((taking >> l) & 1u) ? groupCount_++ : kNone;
    groupPairs_.clear();
    for (int a = 0; a < kLayerCount; ++a) {
        if (!((taking >> a) & 1u)) continue;
        for (int b = a; b < kLayerCount; ++b)
            if (((taking >> b) & 1u) && ((meets_[a] >> b) & 1u))
                groupPairs_.push_back(groupOfLayer_[a] << 8 | groupOfLayer_[b]);
    }

    rankOfSlot_.assign(slots_.size(), kNone);
    rankSlot_.clear();
    shapes_.clear();
    bounds_.clear();
    groupOfRank_.clear();
    for (const OrderEntry& e : byOrder_) {
        const Slot& s = slots_[e.slot];
        if (!s.enabled || !((taking >> s.desc.layer) & 1u)) continue;
        WorldShape w = PlaceSlot(s);
        Aabb b = BoundsOf(w);
        if (!Finite(b)) continue;  // a collider placed at infinity or NaN can touch nothing
        rankOfSlot_[e.slot] = static_cast<uint32_t>(rankSlot_.size());
        rankSlot_.push_back(e.slot);
        shapes_.push_back(w);
        bounds_.push_back(b);
        groupOfRank_.push_back(static_cast<uint8_t>(groupOfLayer_[s.desc.layer]));
    }
    stats_ = ContactStats{};
    stats_.colliders = static_cast<uint32_t>(rankSlot_.size());
}

void ContactWorld::BuildGrid() {
    const uint32_t n = static_cast<uint32_t>(rankSlot_.size());
    const uint32_t groups = std::max(groupCount_, 1u);
    entries_.clear();
    cellRange_.resize(size_t{n} * 4);
    if (n == 0) {
        cellsX_ = cellsY_ = 1;
        start_.assign(groups + 1, 0);
        return;
    }

    Aabb all = bounds_[0];
    for (const Aabb& b : bounds_) {
        all.minX = std::min(all.minX, b.minX);
        all.minY = std::min(all.minY, b.minY);
        all.maxX = std::max(all.maxX, b.maxX);
        all.maxY = std::max(all.maxY, b.maxY);
    }
    double spanX = double{all.maxX} - all.minX, spanY = double{all.maxY} - all.minY;

    double cell = fixedCellSize_;
    if (cell <= 0) {
        uint32_t stride = std::max(1u, n / kMedianSample);
        scratch_.clear();
        for (uint32_t r = 0; r < n; r += stride)
            scratch_.push_back(std::max(bounds_[r].maxX - bounds_[r].minX, bounds_[r].maxY - bounds_[r].minY));
        auto mid = scratch_.begin() + scratch_.size() / 2;
        std::nth_element(scratch_.begin(), mid, scratch_.end());
        cell = double{*mid} * kCellScale;
    }
    if (!(cell > 0)) cell = std::max({spanX, spanY, 1e-3}) / std::sqrt(static_cast<double>(n));  // point-sized colliders

    const uint64_t cap = std::max(kMinCellCap, kCellsPerCollider * n);
    auto cellsFor = [](double span, double c) { return static_cast<uint64_t>(std::min(span / c, 1e9)) + 1; };
    uint64_t cx = cellsFor(spanX, cell), cy = cellsFor(spanY, cell);
    while (cx * cy > cap) {
        cell *= std::max(1.01, std::sqrt(double(cx * cy) / double(cap)));
        cx = cellsFor(spanX, cell);
        cy = cellsFor(spanY, cell);
    }
    cellsX_ = static_cast<uint32_t>(cx);
    cellsY_ = static_cast<uint32_t>(cy);
    originX_ = all.minX;
    originY_ = all.minY;
    invCell_ = static_cast<float>(1.0 / cell);
    stats_.cellsX = cellsX_;
    stats_.cellsY = cellsY_;
    stats_.cellSize = static_cast<float>(cell);

    // Counting sort of (cell, group) entries: start_[i] .. start_[i + 1] once filled.
    const size_t buckets = size_t{cellsX_} * cellsY_ * groups;
    start_.assign(buckets + 2, 0);
    const float ox = originX_, oy = originY_, inv = invCell_;
    const uint32_t lastX = cellsX_ - 1, lastY = cellsY_ - 1;
    auto cellX = [&](float x) { float f = (x - ox) * inv; return f >= 0 ? std::min(static_cast<uint32_t>(f), lastX) : 0u; };
    auto cellY = [&](float y) { float f = (y - oy) * inv; return f >= 0 ? std::min(static_cast<uint32_t>(f), lastY) : 0u; };
    for (uint32_t r = 0; r < n; ++r) {
        const Aabb& b = bounds_[r];
        uint32_t* cr = &cellRange_[size_t{r} * 4];
        cr[0] = cellX(b.minX);
        cr[1] = cellY(b.minY);
        cr[2] = cellX(b.maxX);
        cr[3] = cellY(b.maxY);
        const uint32_t g = groupOfRank_[r];
        for (uint32_t y = cr[1]; y <= cr[3]; ++y)
            for (uint32_t x = cr[0]; x <= cr[2]; ++x) ++start_[(size_t{y} * cellsX_ + x) * groups + g + 2];
    }
    for (size_t i = 2; i < start_.size(); ++i) start_[i] += start_[i - 1];
    entries_.resize(start_.back());
    for (uint32_t r = 0; r < n; ++r) {
        const uint32_t* cr = &cellRange_[size_t{r} * 4];
        const uint32_t g = groupOfRank_[r];
        GridEntry e{bounds_[r], r, (cr[0] != cr[2] || cr[1] != cr[3]) ? 1u : 0u};
        for (uint32_t y = cr[1]; y <= cr[3]; ++y)
            for (uint32_t x = cr[0]; x <= cr[2]; ++x) entries_[start_[(size_t{y} * cellsX_ + x) * groups + g + 1]++] = e;
    }
    stats_.cellEntries = entries_.size();
}

// Every pair of entries of meeting groups that share a cell. A pair of colliders that share several
// cells is tested only in the cell holding the lower-left corner of their bounds' overlap.
void ContactWorld::FindPairs() {
    keys_.clear();
    if (rankSlot_.size() < 2 || groupPairs_.empty()) return;
    const uint32_t groups = groupCount_;
    const float ox = originX_, oy = originY_, inv = invCell_;
    const uint32_t lastX = cellsX_ - 1, lastY = cellsY_ - 1;
    uint64_t candidates = 0, exact = 0;

    auto consider = [&](const GridEntry& p, const GridEntry& q, uint32_t x, uint32_t y) {
        ++candidates;
        if (!AabbsOverlap(p.box, q.box)) return;
        if (p.multiCell | q.multiCell) {
            float fx = (std::max(p.box.minX, q.box.minX) - ox) * inv;
            float fy = (std::max(p.box.minY, q.box.minY) - oy) * inv;
            uint32_t rx = fx >= 0 ? std::min(static_cast<uint32_t>(fx), lastX) : 0u;
            uint32_t ry = fy >= 0 ? std::min(static_cast<uint32_t>(fy), lastY) : 0u;
            if (rx != x || ry != y) return;
        }
        ++exact;
        if (!ShapesOverlap(shapes_[p.rank], shapes_[q.rank])) return;
        keys_.push_back(p.rank < q.rank ? MakePairKey(p.rank, q.rank) : MakePairKey(q.rank, p.rank));
    };

    const GridEntry* entries = entries_.data();
    for (uint32_t y = 0; y < cellsY_; ++y) {
        for (uint32_t x = 0; x < cellsX_; ++x) {
            const uint32_t* st = &start_[(size_t{y} * cellsX_ + x) * groups];
            if (st[groups] - st[0] < 2) continue;
            for (uint32_t gp : groupPairs_) {
                const uint32_t g1 = gp >> 8, g2 = gp & 0xFF;
                const uint32_t b1 = st[g1], e1 = st[g1 + 1];
                if (b1 == e1) continue;
                if (g1 == g2) {
                    for (uint32_t i = b1; i < e1; ++i)
                        for (uint32_t j = i + 1; j < e1; ++j) consider(entries[i], entries[j], x, y);
                } else {
                    const uint32_t b2 = st[g2], e2 = st[g2 + 1];
                    for (uint32_t i = b1; i < e1; ++i)
                        for (uint32_t j = b2; j < e2; ++j) consider(entries[i], entries[j], x, y);
                }
            }
        }
    }
    stats_.candidates = candidates;
    stats_.exactTests = exact;
}

// Sorts this step's pairs and compares them with the last step's: a pair seen then, under the same
// serials of both sides, is staying; any other is new.
void ContactWorld::TrackPairs() {
    const uint32_t n = static_cast<uint32_t>(rankSlot_.size());
    SortPairKeys(keys_, keyScratch_, sortCounts_, n);

    // Ranks keep the (order, slot) order of the colliders, which never changes for a live collider, so
    // the last step's pairs, re-ranked, are still sorted.
    auto rankOf = [this](uint32_t slot, uint32_t serial) {
        const Slot& s = slots_[slot];
        return s.alive && s.serial == serial ? rankOfSlot_[slot] : kNone;
    };
    prevKeys_.clear();
    for (const PairRecord& p : prev_) {
        uint32_t a = rankOf(p.slotA, p.serialA), b = rankOf(p.slotB, p.serialB);
        if (a != kNone && b != kNone) prevKeys_.push_back(MakePairKey(a, b));
    }

    entered_.clear();
    staying_.clear();
    prev_.clear();
    size_t i = 0;
    for (uint64_t k : keys_) {
        while (i < prevKeys_.size() && prevKeys_[i] < k) ++i;
        const uint32_t sa = rankSlot_[PairKeyFirst(k)], sb = rankSlot_[PairKeySecond(k)];
        const Slot& a = slots_[sa];
        const Slot& b = slots_[sb];
        ContactPair pair{{sa, a.generation}, {sb, b.generation}, a.desc.userData, b.desc.userData};
        staying_.push_back(pair);
        if (i == prevKeys_.size() || prevKeys_[i] != k) entered_.push_back(pair);
        prev_.push_back({sa, a.serial, sb, b.serial});
    }
    stats_.pairs = static_cast<uint32_t>(staying_.size());
    stats_.entered = static_cast<uint32_t>(entered_.size());
}

}  // namespace engine
