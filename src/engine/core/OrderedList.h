#pragma once
// Pointers kept in creation order, each beside the creation-order number it was added with. Removing
// entries compares those numbers only and never touches what the pointers point to, so compacting a
// list of thousands of scattered objects reads two dense arrays from front to back.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

template <class T>
class OrderedList {
  public:
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* operator[](size_t i) const { return items_[i]; }
    const std::vector<T*>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Adds at the place of `order` (at the end when it is the highest, as for anything just created).
    void Add(T* item, uint64_t order) {
        if (orders_.empty() || orders_.back() < order) {
            items_.push_back(item);
            orders_.push_back(order);
            return;
        }
        auto it = std::lower_bound(orders_.begin(), orders_.end(), order);
        if (it != orders_.end() && *it == order) return;  // already there
        const auto at = it - orders_.begin();
        orders_.insert(it, order);
        items_.insert(items_.begin() + at, item);
    }
    // Drops the entry added with `order`, if there is one.
    void Erase(uint64_t order) {
        auto it = std::lower_bound(orders_.begin(), orders_.end(), order);
        if (it == orders_.end() || *it != order) return;
        const auto at = it - orders_.begin();
        orders_.erase(it);
        items_.erase(items_.begin() + at);
    }
    // Drops every entry whose order is in `sorted` (ascending); the rest keep their order.
    void EraseOrders(std::span<const uint64_t> sorted) {
        if (sorted.empty() || orders_.empty()) return;
        size_t r = 0, w = static_cast<size_t>(
                          std::lower_bound(orders_.begin(), orders_.end(), sorted.front()) - orders_.begin());
        for (size_t i = w; i < orders_.size(); ++i) {
            const uint64_t o = orders_[i];
            while (r < sorted.size() && sorted[r] < o) ++r;
            if (r < sorted.size() && sorted[r] == o) continue;
            orders_[w] = o;
            items_[w] = items_[i];
            ++w;
        }
        orders_.resize(w);
        items_.resize(w);
    }
    // Drops the entries for which `drop(item)` holds (reads the items: for short lists).
    template <class Pred>
    void EraseIf(Pred&& drop) {
        size_t w = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (drop(items_[i])) continue;
            orders_[w] = orders_[i];
            items_[w] = items_[i];
            ++w;
        }
        orders_.resize(w);
        items_.resize(w);
    }
    void Clear() {
        items_.clear();
        orders_.clear();
    }
    void Reserve(size_t n) {
        items_.reserve(n);
        orders_.reserve(n);
    }

  private:
    std::vector<T*> items_;
    std::vector<uint64_t> orders_;
};

}  // namespace engine
