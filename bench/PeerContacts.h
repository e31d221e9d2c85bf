#pragma once
// Frame step 4 done by other broadphases over the same live colliders, with the same exact tests
// and the same delivery as engine::ContactSystem (enter, then stay; both sides; pairs in order of
// the colliders' creation; a side that went inactive, pending removal or disabled during the
// delivery gets no further callback). The battle-frame benchmark puts one in place of the engine's
// contact system:
//   Tree   Box2D 2.4 b2DynamicTree, one tree per layer, proxies kept and moved by each frame's
//          displacement, queries of the smaller side of each meeting layer pair
//   Brute  every pair of colliders of meeting layers (layers that never meet are skipped whole)
// The peer gathers the colliders by walking the world's components each frame (the engine keeps a
// list that a benchmark cannot reach); next to either broadphase that walk is small.
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/core/ContactInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsConfig.h"
#include "engine/physics/WorldShape.h"

namespace bench {

enum class Broadphase { Tree, Brute };

class PeerContacts : public engine::WorldSystem {
  public:
    struct Pair {
        uint64_t lo, hi;  // creation orders of the two colliders, lo < hi
        uint32_t a, b;    // their entries this frame (a has order lo)
        bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
        bool operator==(const Pair& o) const { return lo == o.lo && hi == o.hi; }
    };

    PeerContacts(const engine::PhysicsConfig& layers, Broadphase kind) : kind_(kind) {
        for (int a = 0; a < kLayers; ++a)
            for (int b = 0; b < kLayers; ++b)
                if (layers.Meet(a, b)) meets_[a] |= 1u << b;
    }

    // With `deliver` false the pairs are found (and kept as the last frame's) but no hook runs.
    bool deliver = true;
    const std::vector<Pair>& pairs() const { return pairs_; }

    void Contacts(engine::World& w) override {
        mark_ = w.removalMark();
        ++frame_;
        Gather(w);
        pairs_.clear();
        for (int la = 0; la < kLayers; ++la)
            for (int lb = la; lb < kLayers; ++lb)
                if ((meets_[la] >> lb & 1u) && !members_[la].empty() && !members_[lb].empty()) {
                    if (kind_ == Broadphase::Brute)
                        Brute(la, lb);
                    else
                        Query(la, lb);
                }
        std::sort(pairs_.begin(), pairs_.end());
        entered_.clear();
        std::set_difference(pairs_.begin(), pairs_.end(), previous_.begin(), previous_.end(),
                            std::back_inserter(entered_));
        if (deliver) {
            for (const Pair& p : entered_) Deliver(p, true);
            for (const Pair& p : pairs_) Deliver(p, false);
        }
        previous_.assign(pairs_.begin(), pairs_.end());
    }

  private:
    static constexpr int kLayers = 32;
    struct Entry {
        engine::Collider2D* collider;
        engine::WorldShape shape;
        engine::Aabb box;
        uint64_t order;
    };
    struct Proxy {
        int32_t id = -1;
        uint32_t generation = 0;
        int layer = 0;
        uint32_t entry = 0;
        uint64_t seen = 0;
        engine::Vec2 center;
    };

    void Gather(engine::World& w) {
        entries_.clear();
        for (auto& m : members_) m.clear();
        const engine::ClassInfo* circle = &engine::CircleCollider2D::Describe();
        const engine::ClassInfo* box = &engine::BoxCollider2D::Describe();
        w.ForEachComponent([&](engine::Component& c) {
            const engine::ClassInfo* k = &c.Class();
            if (k != circle && k != box) return;
            auto& col = static_cast<engine::Collider2D&>(c);
            engine::GameObject& o = col.gameObject();
            if (!col.awake() || !col.enabled() || !o.activeInHierarchy()) return;
            const int layer = o.layer();
            if (layer < 0 || layer >= kLayers || meets_[layer] == 0) return;
            const engine::Transform& t = o.transform();
            const engine::Vec3 p = t.position();
            const float r = t.rotationZ() * engine::kDegToRad;
            const float cs = std::cos(r), sn = std::sin(r);
            const engine::Vec2 scale = t.lossyScale();
            Entry e{&col, {}, {}, col.order()};
            e.shape = k == circle ? engine::PlaceCircle({p.x, p.y}, cs, sn, scale, col.offset(),
                                                        static_cast<engine::CircleCollider2D&>(col).radius())
                                  : engine::PlaceBox({p.x, p.y}, cs, sn, scale, col.offset(),
                                                     static_cast<engine::BoxCollider2D&>(col).size());
            e.box = engine::BoundsOf(e.shape);
            const uint32_t index = static_cast<uint32_t>(entries_.size());
            entries_.push_back(e);
            members_[layer].push_back(index);
            if (kind_ == Broadphase::Tree) Place(col.slot(), layer, index);
        });
        if (kind_ == Broadphase::Tree) Sweep();
    }

    void Add(uint32_t i, uint32_t j) {
        if (!engine::ShapesOverlap(entries_[i].shape, entries_[j].shape)) return;
        const uint64_t oi = entries_[i].order, oj = entries_[j].order;
        pairs_.push_back(oi < oj ? Pair{oi, oj, i, j} : Pair{oj, oi, j, i});
    }

    void Brute(int la, int lb) {
        const auto& a = members_[la];
        const auto& b = members_[lb];
        for (size_t x = 0; x < a.size(); ++x) {
            const engine::Aabb box = entries_[a[x]].box;
            for (size_t y = la == lb ? x + 1 : 0; y < b.size(); ++y)
                if (engine::AabbsOverlap(box, entries_[b[y]].box)) Add(a[x], b[y]);
        }
    }

    // ---- the tree ----

    static b2AABB ToB2(const engine::Aabb& a) {
        b2AABB r;
        r.lowerBound.Set(a.minX, a.minY);
        r.upperBound.Set(a.maxX, a.maxY);
        return r;
    }

    // Keeps the collider's proxy in its layer's tree, moved by this frame's displacement.
    void Place(engine::SlotId slot, int layer, uint32_t entry) {
        if (proxies_.size() <= slot.index) proxies_.resize(slot.index + 1024);
        Proxy& p = proxies_[slot.index];
        const Entry& e = entries_[entry];
        if (p.id >= 0 && (p.generation != slot.generation || p.layer != layer)) {
            trees_[p.layer].DestroyProxy(p.id);
            p.id = -1;
        }
        if (p.id < 0) {
            p.id = trees_[layer].CreateProxy(ToB2(e.box), reinterpret_cast<void*>(uintptr_t{slot.index}));
            p.generation = slot.generation;
            p.layer = layer;
            live_.push_back(slot.index);
        } else {
            const b2Vec2 d(e.shape.center.x - p.center.x, e.shape.center.y - p.center.y);
            trees_[layer].MoveProxy(p.id, ToB2(e.box), d);
        }
        p.center = e.shape.center;
        p.entry = entry;
        p.seen = frame_;
    }

    // Colliders not seen this frame (removed, disabled, inactive) leave their trees.
    void Sweep() {
        for (size_t i = 0; i < live_.size();) {
            Proxy& p = proxies_[live_[i]];
            if (p.seen == frame_) {
                ++i;
                continue;
            }
            if (p.id >= 0) trees_[p.layer].DestroyProxy(p.id);
            p.id = -1;
            live_[i] = live_.back();
            live_.pop_back();
        }
    }

    void Query(int la, int lb) {
        // Queries with the side that has fewer colliders, into the other side's tree.
        const int queried = members_[la].size() <= members_[lb].size() ? la : lb;
        into_ = &trees_[queried == la ? lb : la];
        self_ = la == lb;
        for (uint32_t i : members_[queried]) {
            queryEntry_ = i;
            into_->Query(this, ToB2(entries_[i].box));
        }
    }

  public:
    // Called back by b2DynamicTree::Query.
    bool QueryCallback(int32_t id) {
        const auto slot = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(into_->GetUserData(id)));
        const uint32_t j = proxies_[slot].entry, i = queryEntry_;
        if (self_ && j <= i) return true;
        if (engine::AabbsOverlap(entries_[i].box, entries_[j].box)) Add(i, j);  // fat bounds only touched
        return true;
    }

  private:
    bool Alive(engine::Collider2D* c) const {
        const engine::GameObject& o = c->gameObject();
        return c->enabled() && o.activeInHierarchy() && !o.removalRequestedSince(mark_);
    }
    static void Call(engine::Collider2D* self, engine::Collider2D* other, bool enter) {
        const engine::ContactInfo info{&other->gameObject(), other};
        const auto& comps = self->gameObject().components();
        for (size_t i = 0; i < comps.size(); ++i) {
            engine::Component* comp = comps[i];
            if (!comp->isActiveAndEnabled() || !comp->started()) continue;
            if (enter)
                comp->OnTriggerEnter2D(info);
            else
                comp->OnTriggerStay2D(info);
        }
    }
    void Deliver(const Pair& p, bool enter) {
        engine::Collider2D* a = entries_[p.a].collider;
        engine::Collider2D* b = entries_[p.b].collider;
        if (!Alive(a) || !Alive(b)) return;
        Call(a, b, enter);
        if (!Alive(a) || !Alive(b)) return;
        Call(b, a, enter);
    }

    Broadphase kind_;
    uint32_t meets_[kLayers] = {};
    uint64_t frame_ = 0;
    uint64_t mark_ = 0;  // the world's removal mark as the step began
    std::vector<Entry> entries_;
    std::vector<uint32_t> members_[kLayers];
    std::vector<Pair> pairs_, previous_, entered_;

    b2DynamicTree trees_[kLayers];
    std::vector<Proxy> proxies_;  // by the collider's handle slot
    std::vector<uint32_t> live_;  // slots that hold a proxy
    b2DynamicTree* into_ = nullptr;
    uint32_t queryEntry_ = 0;
    bool self_ = false;
};

}  // namespace bench
