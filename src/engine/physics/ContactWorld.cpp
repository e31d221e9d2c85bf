#include "engine/physics/ContactWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/PairKeys.h"

namespace engine {

namespace {

constexpr uint32_t kNone = UINT32_MAX;

// Automatic cell edge = this many times the common collider's larger bounds extent. Measured on the
// battle workload (bench/contacts_bench.cpp): small cells keep the per-cell cross products short while
// the common collider still covers only one to four cells.
constexpr double kCellScale = 2.0;
// The common collider size is judged from at most this many colliders.
constexpr uint32_t kSizeSample = 256;
// Cells of the grid at most: max(kMinCellCap, kCellsPerCollider * colliders). A scene spread wider
// than that at the wanted cell size gets coarser cells.
constexpr uint64_t kMinCellCap = 1024;
constexpr uint64_t kCellsPerCollider = 4;
constexpr uint64_t kMaxCellsPerAxis = 65535;
// Grid entry tags (see GridEntry): ranks below 2^30, and the two home bits.
constexpr uint32_t kRankMask = (1u << 30) - 1;
constexpr uint32_t kHomeColumn = 1u << 30, kHomeRow = 1u << 31, kHomeBoth = kHomeColumn | kHomeRow;
// The cell keys' radix sort: digits of this many bits, so at most three passes over 32-bit keys.
constexpr uint32_t kRadixBits = 11, kMaxRadixPasses = (32 + kRadixBits - 1) / kRadixBits;
// Entry pairs gathered before their exact tests run (see FindPairs).
constexpr size_t kBoundedChunk = 16384;  // keeps the float-to-int cell conversion in range

// assign / resize that, when they must grow, leave half as much again spare: sizes that wobble from
// frame to frame (cells, entries, pairs) then stop reallocating after the first frames.
template <class V>
void AssignRoomy(V& v, size_t n, const typename V::value_type& value) {
    if (n > v.capacity()) v.reserve(n + n / 2);
    v.assign(n, value);
}
template <class V>
void ResizeRoomy(V& v, size_t n) {
    if (n > v.capacity()) v.reserve(n + n / 2);
    v.resize(n);
}

// A pair buffer's room: half as many again as `most` (the most pairs a step has had), renewed to
// twice as many when it runs short, so a new high of pairs seldom reallocates.
template <class V>
void PairRoom(V& v, size_t most) {
    if (v.capacity() < most + most / 2) v.reserve(2 * most);
}

void CheckLayer(int layer) {
    if (layer < 0 || layer >= ContactWorld::kLayerCount)
        throw std::invalid_argument("collision layer " + std::to_string(layer) + " is outside 0..31");
}

}  // namespace

ContactWorld::ContactWorld() {
    std::fill(std::begin(meets_), std::end(meets_), ~0u);
    std::fill(std::begin(groupOfLayer_), std::end(groupOfLayer_), kNone);
    // Buffers whose size depends on which layers are present and on the grid's key width, not on
    // the colliders: made at their largest once, so a layer or a pass appearing never allocates.
    groupPairs_.reserve(kLayerCount * (kLayerCount + 1) / 2);
    radixCounts_.reserve(size_t{kMaxRadixPasses} << kRadixBits);
    scratch_.reserve(kSizeSample);
}

// ---- registry ----

ContactWorld::Slot* ContactWorld::Find(ColliderId id) {
    if (id.index >= ids_.size()) return nullptr;
    const IdEntry& e = ids_[id.index];
    return e.alive && e.generation == id.generation ? &slots_[e.slot] : nullptr;
}

const ContactWorld::Slot* ContactWorld::Find(ColliderId id) const {
    return const_cast<ContactWorld*>(this)->Find(id);
}

// The asked-for index if it is kept for its collider, else the last one freed, else a new one.
uint32_t ContactWorld::TakeFreeIndex(uint32_t reuse) {
    if (reuse < ids_.size() && ids_[reuse].kept) {
        ids_[reuse].kept = false;
        return reuse;
    }
    if (!freeIds_.empty()) {
        const uint32_t index = freeIds_.back();
        freeIds_.pop_back();
        return index;
    }
    if (ids_.size() >= kRankMask) throw std::length_error("too many colliders");
    ids_.emplace_back();
    return static_cast<uint32_t>(ids_.size() - 1);
}

ColliderId ContactWorld::Add(const ColliderDesc& desc, uint32_t reuse) {
    CheckLayer(desc.layer);
    const uint32_t index = TakeFreeIndex(reuse);
    IdEntry& id = ids_[index];
    Slot s;
    s.id = index;
    s.desc = desc;
    s.serial = nextSerial_++;
    s.alive = true;
    id.alive = true;
    ++count_;
    ++enabledOnLayer_[desc.layer];

    // Almost always the newest collider: it goes at the end. Otherwise at its place in order.
    auto before = [](const Slot& a, uint64_t order, uint32_t idIndex) {
        return a.desc.order != order ? a.desc.order < order : a.id < idIndex;
    };
    if (slots_.empty() || before(slots_.back(), desc.order, index)) {
        id.slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back(s);
    } else {
        auto it = std::lower_bound(slots_.begin(), slots_.end(), s, [&](const Slot& a, const Slot& b) {
            return before(a, b.desc.order, b.id);
        });
        const uint32_t at = static_cast<uint32_t>(it - slots_.begin());
        slots_.insert(it, s);
        for (uint32_t k = at; k < slots_.size(); ++k)
            if (slots_[k].alive) ids_[slots_[k].id].slot = k;
    }
    return {index, id.generation};
}

void ContactWorld::MarkLeft(Slot& s) {
    if (s.leftThisFrame) return;
    s.leftThisFrame = true;
    leftSlots_.push_back(s.id);
}

void ContactWorld::Remove(ColliderId id, bool keepIndex) {
    Slot* s = Find(id);
    if (!s) return;
    MarkLeft(*s);
    if (s->enabled) --enabledOnLayer_[s->desc.layer];
    s->alive = false;
    IdEntry& e = ids_[id.index];
    e.alive = false;
    ++e.generation;  // every outstanding handle goes stale now
    removedSinceStep_ = true;
    --count_;
    if (keepIndex)
        e.kept = true;
    else
        freeIds_.push_back(id.index);
}

void ContactWorld::ReleaseIndex(uint32_t index) {
    if (index >= ids_.size() || !ids_[index].kept) return;
    ids_[index].kept = false;
    freeIds_.push_back(index);
}

// Drops removed colliders, keeping the order of the rest.
void ContactWorld::CompactSlots() {
    size_t w = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].alive) continue;
        if (w != i) {
            slots_[w] = slots_[i];
            ids_[slots_[w].id].slot = static_cast<uint32_t>(w);
        }
        ++w;
    }
    slots_.resize(w);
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
    if (enabled) {
        ++enabledOnLayer_[s->desc.layer];
    } else {
        --enabledOnLayer_[s->desc.layer];
        s->serial = nextSerial_++;
        MarkLeft(*s);
    }
}

void ContactWorld::SetLayer(ColliderId id, int layer) {
    CheckLayer(layer);
    Slot* s = Find(id);
    if (!s || s->desc.layer == layer) return;
    if (s->enabled) {
        --enabledOnLayer_[s->desc.layer];
        ++enabledOnLayer_[layer];
    }
    s->desc.layer = layer;
}

void ContactWorld::SetGeometry(ColliderId id, ColliderShape shape, float radius, Vec2 size, Vec2 offset) {
    if (Slot* s = Find(id)) {
        s->desc.shape = shape;
        s->desc.radius = radius;
        s->desc.size = size;
        s->desc.offset = offset;
    }
}

void ContactWorld::Reserve(size_t colliders) {
    const size_t n = colliders + colliders / 2;
    slots_.reserve(n);
    ids_.reserve(n);
    freeIds_.reserve(n);
    leftSlots_.reserve(n);
    for (auto* v : {&rankSlot_, &rankSerial_, &rankOfSlot_, &prevRankOfSlot_, &prevRankSerial_, &remap_})
        v->reserve(n);
    rankInfo_.reserve(n);
    shapes_.reserve(n);
    bounds_.reserve(n);
    groupOfRank_.reserve(n);
    cellRange_.reserve(4 * n);
    sortCounts_.reserve(n + 1);
    // Most colliders cover one or two cells.
    cellKeys_.reserve(2 * n);
    keyTemp_.reserve(2 * n);
    entries_.reserve(2 * n);
    const size_t pairs = 2 * std::max(mostPairs_, keys_.capacity() / 2);
    for (auto* v : {&keys_, &prevKeys_, &keyScratch_}) v->reserve(pairs);
    entered_.reserve(pairs);
    staying_.reserve(pairs);
}

bool ContactWorld::Contains(ColliderId id) const {
    return Find(id) != nullptr;
}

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

[[gnu::always_inline]] inline WorldShape ContactWorld::PlaceSlot(const Slot& s) {
    const ColliderDesc& d = s.desc;
    return d.shape == ColliderShape::Circle ? PlaceCircle(s.pos, s.cosR, s.sinR, s.scale, d.offset, d.radius)
                                            : PlaceBox(s.pos, s.cosR, s.sinR, s.scale, d.offset, d.size);
}

ShapeOutline ContactWorld::Outline(uint32_t slot) const {
    const Slot& s = slots_[slot];
    WorldShape w = PlaceSlot(s);
    ShapeOutline o;
    o.id = {s.id, ids_[s.id].generation};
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
    // No colliders at all, none just removed (a menu's world): no pairs, and none carried on.
    if (slots_.empty() && leftSlots_.empty()) {
        staying_.clear();
        entered_.clear();
        prevKeys_.clear();
        stats_.colliders = stats_.cellEntries = stats_.candidates = stats_.exactTests = 0;
        stats_.pairs = stats_.entered = 0;
        return;
    }
    CollectParticipants();
    BuildGrid();
    FindPairs();
    TrackPairs();
}

// Ranks the colliders that take part this step, in (order, slot) order, and places their shapes.
void ContactWorld::CollectParticipants() {
    for (uint32_t id : leftSlots_)
        if (ids_[id].alive) slots_[ids_[id].slot].leftThisFrame = false;
    leftSlots_.clear();

    if (removedSinceStep_) {
        CompactSlots();
        removedSinceStep_ = false;
    }

    // Only layers that meet a layer present this step take part at all.
    uint32_t present = 0;
    for (int l = 0; l < kLayerCount; ++l)
        if (enabledOnLayer_[l]) present |= 1u << l;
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

    // Keep the last step's ranks to follow its pairs into this step.
    std::swap(rankOfSlot_, prevRankOfSlot_);
    std::swap(rankSerial_, prevRankSerial_);
    AssignRoomy(remap_, prevRankSerial_.size(), kNone);
    AssignRoomy(rankOfSlot_, ids_.size(), kNone);

    const size_t most = slots_.size();
    ResizeRoomy(rankSlot_, most);
    ResizeRoomy(rankInfo_, most);
    ResizeRoomy(rankSerial_, most);
    ResizeRoomy(shapes_, most);
    ResizeRoomy(bounds_, most);
    ResizeRoomy(groupOfRank_, most);
    uint32_t n = 0;
    Aabb all{INFINITY, INFINITY, -INFINITY, -INFINITY};
    const uint32_t prevSlots = static_cast<uint32_t>(prevRankOfSlot_.size());
    for (const Slot& s : slots_) {
        if (!s.enabled || !((taking >> s.desc.layer) & 1u)) continue;
        const WorldShape w = PlaceSlot(s);
        const Aabb b = BoundsOf(w);
        // A collider placed at infinity or NaN can touch nothing (the sum is not finite then).
        if (!std::isfinite(b.minX + b.minY + b.maxX + b.maxY)) continue;
        rankOfSlot_[s.id] = n;
        if (s.id < prevSlots) {
            uint32_t before = prevRankOfSlot_[s.id];
            if (before != kNone && prevRankSerial_[before] == s.serial) remap_[before] = n;
        }
        rankSlot_[n] = s.id;
        rankInfo_[n] = {{s.id, ids_[s.id].generation}, s.desc.userData};
        rankSerial_[n] = s.serial;
        shapes_[n] = w;
        bounds_[n] = b;
        groupOfRank_[n] = static_cast<uint8_t>(groupOfLayer_[s.desc.layer]);
        all.minX = std::min(all.minX, b.minX);
        all.minY = std::min(all.minY, b.minY);
        all.maxX = std::max(all.maxX, b.maxX);
        all.maxY = std::max(all.maxY, b.maxY);
        ++n;
    }
    rankSlot_.resize(n);
    rankInfo_.resize(n);
    rankSerial_.resize(n);
    shapes_.resize(n);
    bounds_.resize(n);
    groupOfRank_.resize(n);
    allBounds_ = all;
    stats_ = ContactStats{};
    stats_.colliders = n;
}

void ContactWorld::BuildGrid() {
    const uint32_t n = static_cast<uint32_t>(rankSlot_.size());
    const uint32_t groups = std::max(groupCount_, 1u);
    ResizeRoomy(cellRange_, size_t{n} * 4);
    if (n == 0) {
        cellsX_ = cellsY_ = 1;
        cellKeys_.clear();
        entries_.clear();
        return;
    }

    const Aabb& all = allBounds_;
    const double spanX = double{all.maxX} - all.minX, spanY = double{all.maxY} - all.minY;
    double cell = fixedCellSize_;
    if (cell <= 0) {
        // The common collider: the mean of the middle half of a sample of extents. Stable when the
        // scene is an even mix of two sizes (where a median would jump between them) and blind to a
        // few huge zones. The sample is spread by a multiplicative hash, so no pattern in the ranks
        // (say, alternating kinds of shot) can line up with it.
        scratch_.clear();
        const uint32_t samples = std::min(n, kSizeSample);
        for (uint32_t k = 0; k < samples; ++k) {
            const Aabb& b =
                bounds_[samples == n ? k : static_cast<uint32_t>((uint64_t{k} * 2654435761u) % n)];
            scratch_.push_back(std::max(b.maxX - b.minX, b.maxY - b.minY));
        }
        std::sort(scratch_.begin(), scratch_.end());
        const size_t lo = scratch_.size() / 4, hi = std::max(lo + 1, scratch_.size() - scratch_.size() / 4);
        double sum = 0;
        for (size_t i = lo; i < hi; ++i) sum += scratch_[i];
        cell = sum / static_cast<double>(hi - lo) * kCellScale;
    }
    if (!(cell > 0))
        cell = std::max({spanX, spanY, 1e-3}) / std::sqrt(static_cast<double>(n));  // points only

    const uint64_t cap = std::max(kMinCellCap, kCellsPerCollider * n);
    auto cellsFor = [](double span, double c) { return static_cast<uint64_t>(std::min(span / c, 1e9)) + 1; };
    // Cell keys (cell << groupBits | group) must fit in 32 bits.
    const uint32_t groupBits = static_cast<uint32_t>(std::bit_width(groups - 1));
    const uint64_t keyCap = (uint64_t{1} << (32 - groupBits)) - 1;
    uint64_t cx = cellsFor(spanX, cell), cy = cellsFor(spanY, cell);
    while (cx * cy > cap || cx * cy > keyCap || cx > kMaxCellsPerAxis || cy > kMaxCellsPerAxis) {
        double over = std::max({double(cx * cy) / double(std::min(cap, keyCap)),
                                double(cx) / kMaxCellsPerAxis, double(cy) / kMaxCellsPerAxis});
        cell *= std::max(1.01, std::sqrt(over));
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

    // One key per (collider, cell it covers): (cell << groupBits | group) in the high half, the
    // entry's tag in the low half. A stable radix sort on the high half lines the entries up by
    // cell, then group, then rank: the runs of equal cells are the grid. Only entries cost; empty
    // cells cost nothing.
    const float ox = originX_, oy = originY_, inv = invCell_;
    const int32_t lastX = static_cast<int32_t>(cellsX_) - 1, lastY = static_cast<int32_t>(cellsY_) - 1;
    // Every bound is at or past the origin, so (v - origin) is never negative.
    auto cellX = [=](float v) {
        return static_cast<uint32_t>(std::min(static_cast<int32_t>((v - ox) * inv), lastX));
    };
    auto cellY = [=](float v) {
        return static_cast<uint32_t>(std::min(static_cast<int32_t>((v - oy) * inv), lastY));
    };
    size_t total = 0;
    for (uint32_t r = 0; r < n; ++r) {
        const Aabb& b = bounds_[r];
        uint32_t* cr = &cellRange_[size_t{r} * 4];
        cr[0] = cellX(b.minX);
        cr[1] = cellY(b.minY);
        cr[2] = cellX(b.maxX);
        cr[3] = cellY(b.maxY);
        total += size_t{cr[2] - cr[0] + 1} * (cr[3] - cr[1] + 1);
    }
    ResizeRoomy(cellKeys_, total);
    uint64_t* keys = cellKeys_.data();
    size_t k = 0;
    for (uint32_t r = 0; r < n; ++r) {
        const uint32_t* cr = &cellRange_[size_t{r} * 4];
        const uint64_t group = groupOfRank_[r];
        for (uint32_t y = cr[1]; y <= cr[3]; ++y) {
            const uint32_t homeY = y == cr[1] ? kHomeRow : 0u;
            const uint64_t rowCell = uint64_t{y} * cellsX_;
            for (uint32_t x = cr[0]; x <= cr[2]; ++x) {
                const uint32_t tag = r | homeY | (x == cr[0] ? kHomeColumn : 0u);
                keys[k++] = ((rowCell + x) << groupBits | group) << 32 | tag;
            }
        }
    }
    const uint64_t topKey = (uint64_t{cellsX_} * cellsY_ - 1) << groupBits | (groups - 1);
    SortCellKeys(static_cast<uint32_t>(std::bit_width(topKey)));

    ResizeRoomy(entries_, total);  // every entry is written below; no clear, so no zero fill
    GridEntry* entries = entries_.data();
    keys = cellKeys_.data();
    for (size_t i = 0; i < total; ++i) {
        const uint32_t tag = static_cast<uint32_t>(keys[i]);
        entries[i] = {bounds_[tag & kRankMask], tag};
    }
    groupBits_ = groupBits;
    stats_.cellEntries = total;
}

// Stable LSD radix sort of cellKeys_ on the `bits` low bits of the high half, in passes of at most
// kRadixBits bits (two for the battle's grid), between cellKeys_ and keyTemp_.
void ContactWorld::SortCellKeys(uint32_t bits) {
    constexpr uint32_t kRadix = 1u << kRadixBits;
    const size_t n = cellKeys_.size();
    if (n < 2 || bits == 0) return;
    const uint32_t passes = (bits + kRadixBits - 1) / kRadixBits;
    const uint32_t width = (bits + passes - 1) / passes;  // even passes: fewer buckets to clear
    const uint32_t mask = (1u << width) - 1;
    AssignRoomy(radixCounts_, size_t{passes} * kRadix, 0u);
    uint32_t* counts = radixCounts_.data();
    for (uint64_t key : cellKeys_) {
        const uint32_t high = static_cast<uint32_t>(key >> 32);
        for (uint32_t p = 0; p < passes; ++p) ++counts[p * kRadix + ((high >> (p * width)) & mask)];
    }
    ResizeRoomy(keyTemp_, n);
    uint64_t* from = cellKeys_.data();
    uint64_t* to = keyTemp_.data();
    for (uint32_t p = 0; p < passes; ++p) {
        uint32_t* c = counts + p * kRadix;
        uint32_t sum = 0;
        for (uint32_t d = 0; d <= mask; ++d) {
            const uint32_t here = c[d];
            c[d] = sum;
            sum += here;
        }
        const uint32_t shift = 32 + p * width;
        for (size_t i = 0; i < n; ++i) {
            const uint64_t key = from[i];
            to[c[(key >> shift) & mask]++] = key;
        }
        std::swap(from, to);
    }
    if (from != cellKeys_.data()) cellKeys_.swap(keyTemp_);
}

// Every pair of entries of meeting groups that share a cell. Colliders that share several cells are
// tested once, in the cell holding the lower-left corner of their bounds' overlap: the cell in the
// lowest column of one of them and the lowest row of one of them.
void ContactWorld::FindPairs() {
    keys_.clear();
    PairRoom(keys_, std::max(mostPairs_, prevKeys_.size()));
    if (rankSlot_.size() < 2 || groupPairs_.empty()) return;
    const GridEntry* entries = entries_.data();
    const uint64_t* keys = cellKeys_.data();
    const size_t total = cellKeys_.size();
    const uint32_t groupBits = groupBits_, groupMask = (1u << groupBits) - 1;

    // Pass 1 writes every entry pair of a row into `bounded_` and moves the cursor only past the ones
    // whose cell is theirs to test and whose bounds overlap: which ones pass is random, and a branch on
    // it would mispredict often. Pass 2 (flush) runs the exact tests. The buffer holds a chunk, and
    // grows to the longest row if one is longer.
    size_t capacity = std::max(kBoundedChunk, bounded_.size());
    ResizeRoomy(bounded_, capacity);
    uint64_t* out = bounded_.data();
    size_t m = 0;
    uint64_t candidates = 0, exact = 0;
    auto flush = [&] {
        for (size_t k = 0; k < m; ++k) {
            const uint64_t key = out[k];
            if (ShapesOverlap(shapes_[PairKeyFirst(key)], shapes_[PairKeySecond(key)])) keys_.push_back(key);
        }
        exact += m;
        m = 0;
    };
    auto row = [&](const GridEntry& p, const GridEntry* q, const GridEntry* end) {
        const size_t len = static_cast<size_t>(end - q);
        if (m + len > capacity) {
            flush();
            if (len > capacity) {
                ResizeRoomy(bounded_, len);
                capacity = len;
                out = bounded_.data();
            }
        }
        candidates += len;
        const uint32_t pr = p.tag & kRankMask;
        for (; q != end; ++q) {
            const bool hit = ((p.tag | q->tag) >= kHomeBoth) & (p.box.minX <= q->box.maxX) &
                             (q->box.minX <= p.box.maxX) & (p.box.minY <= q->box.maxY) &
                             (q->box.minY <= p.box.maxY);
            const uint32_t qr = q->tag & kRankMask;
            out[m] = MakePairKey(std::min(pr, qr), std::max(pr, qr));
            m += hit;
        }
    };
    // The runs of one cell, and within it of each group (entries are sorted by cell, then group).
    uint32_t groupBegin[kLayerCount], groupEnd[kLayerCount];
    for (size_t i = 0; i < total;) {
        const uint32_t cell = static_cast<uint32_t>(keys[i] >> 32) >> groupBits;
        size_t j = i;
        uint32_t present = 0;
        while (j < total) {
            const uint32_t high = static_cast<uint32_t>(keys[j] >> 32);
            if (high >> groupBits != cell) break;
            const uint32_t g = high & groupMask;
            if (!((present >> g) & 1u)) {
                present |= 1u << g;
                groupBegin[g] = static_cast<uint32_t>(j);
            }
            groupEnd[g] = static_cast<uint32_t>(++j);
        }
        if (j - i >= 2) {
            for (uint32_t gp : groupPairs_) {
                const uint32_t g1 = gp >> 8, g2 = gp & 0xFF;
                if (!((present >> g1) & 1u)) continue;
                const uint32_t b1 = groupBegin[g1], e1 = groupEnd[g1];
                if (g1 == g2) {
                    for (uint32_t a = b1; a + 1 < e1; ++a) row(entries[a], entries + a + 1, entries + e1);
                } else {
                    if (!((present >> g2) & 1u)) continue;
                    const uint32_t b2 = groupBegin[g2], e2 = groupEnd[g2];
                    for (uint32_t a = b1; a < e1; ++a) row(entries[a], entries + b2, entries + e2);
                }
            }
        }
        i = j;
    }
    flush();
    stats_.candidates = candidates;
    stats_.exactTests = exact;
}

// Sorts this step's pairs and compares them with the last step's: a pair found then, between the
// same two colliders in the same stretch of taking part, is staying; any other is new.
void ContactWorld::TrackPairs() {
    SortPairKeys(keys_, keyScratch_, sortCounts_, static_cast<uint32_t>(rankSlot_.size()));

    // The last step's pairs in this step's ranks. Ranks follow the colliders' (order, slot), which
    // never changes for a collider, so the carried-over keys are still sorted.
    std::vector<uint64_t>& carried = keyScratch_;
    carried.clear();
    PairRoom(carried, std::max(mostPairs_, prevKeys_.size()));
    for (uint64_t k : prevKeys_) {
        uint32_t a = remap_[PairKeyFirst(k)], b = remap_[PairKeySecond(k)];
        if (a != kNone && b != kNone) carried.push_back(MakePairKey(a, b));
    }

    const size_t count = keys_.size(), carriedCount = carried.size();
    mostPairs_ = std::max(mostPairs_, count);
    PairRoom(staying_, mostPairs_);
    staying_.resize(count);
    entered_.clear();
    PairRoom(entered_, mostPairs_);  // every pair may be new (a scene's first step, a burst)
    size_t i = 0;
    for (size_t p = 0; p < count; ++p) {
        const uint64_t k = keys_[p];
        while (i < carriedCount && carried[i] < k) ++i;
        const RankInfo& a = rankInfo_[PairKeyFirst(k)];
        const RankInfo& b = rankInfo_[PairKeySecond(k)];
        const ContactPair pair{a.id, b.id, a.userData, b.userData};
        staying_[p] = pair;
        if (i == carriedCount || carried[i] != k) entered_.push_back(pair);
    }
    std::swap(keys_, prevKeys_);
    stats_.pairs = static_cast<uint32_t>(staying_.size());
    stats_.entered = static_cast<uint32_t>(entered_.size());
}

}  // namespace engine
