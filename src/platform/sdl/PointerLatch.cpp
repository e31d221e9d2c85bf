/*
 * Queues pointer events and gives them to logic frames one edge at a time. Down, Move and Up
 * append to the queue, with queuedDown_ telling the state at its end; Consume replays from the
 * front into state_, which lasts between frames.
 */
#include "platform/sdl/PointerLatch.h"

namespace platform {
using engine::PointerState;

void PointerLatch::Down(float x, float y) {
    if (queuedDown_) {
        Move(x, y);
        return;
    }
    queuedDown_ = true;
    queue_.push_back({Kind::Down, x, y});
}

void PointerLatch::Move(float x, float y) {
    // Moves between two edges only matter by their last position; this keeps the queue short while
    // no frame runs.
    if (!queue_.empty() && queue_.back().kind == Kind::Move) {
        queue_.back().x = x;
        queue_.back().y = y;
        return;
    }
    queue_.push_back({Kind::Move, x, y});
}

void PointerLatch::Up(float x, float y) {
    if (!queuedDown_) return;
    queuedDown_ = false;
    queue_.push_back({Kind::Up, x, y});
}

PointerState PointerLatch::Consume() {
    // The edges belong to one frame; held and the position carry over.
    state_.pressed = false;
    state_.released = false;
    bool edgeTaken = false;
    while (!queue_.empty()) {
        const Event e = queue_.front();
        if (e.kind != Kind::Move) {
            // A second edge stays queued. Down, Move, Up gives one frame pressed at the moved
            // position, then one released.
            if (edgeTaken) break;
            edgeTaken = true;
            if (e.kind == Kind::Down) {
                state_.pressed = true;
                state_.held = true;
            } else {
                state_.released = true;
                state_.held = false;
            }
        }
        state_.x = e.x;
        state_.y = e.y;
        queue_.pop_front();
    }
    return state_;
}

size_t PointerLatch::pendingEdges() const {
    size_t n = 0;
    for (const Event& e : queue_) n += e.kind != Kind::Move;
    return n;
}

}  // namespace platform
