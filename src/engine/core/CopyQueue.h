#pragma once
// The removed copies of one template waiting for reuse, first in, first out. Copies made together
// lie together in memory (their pools hand slots out in order), and a copy that went first comes
// back first, so the copies in the scene stay in about the order of their addresses and the
// frame's walks, which go in creation order, read memory mostly front to back.
//
// A ring over one array: it grows only when more copies wait than ever before.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class CopyQueue {
  public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    void push_back(T* item) {
        if (count_ == ring_.size()) Grow();
        ring_[(head_ + count_) % ring_.size()] = item;
        ++count_;
    }
    // The one that waited longest; the queue must not be empty.
    T* TakeFront() {
        T* item = ring_[head_];
        head_ = (head_ + 1) % ring_.size();
        --count_;
        return item;
    }
    void clear() {
        head_ = 0;
        count_ = 0;
    }
    void reserve(size_t n) {
        if (n > ring_.size()) Grow(n);
    }

  private:
    void Grow(size_t atLeast = 0) {
        std::vector<T*> bigger(std::max(atLeast, ring_.empty() ? size_t{8} : ring_.size() * 2));
        for (size_t i = 0; i < count_; ++i) bigger[i] = ring_[(head_ + i) % ring_.size()];
        ring_.swap(bigger);
        head_ = 0;
    }
    std::vector<T*> ring_;
    size_t head_ = 0;
    size_t count_ = 0;
};

}  // namespace engine
