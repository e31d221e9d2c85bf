#pragma once
// The pointer between the platform's events and the logic frames. Events arrive at any time (several
// in one display frame, or none for several logic frames); each logic frame takes one PointerState.
// A press and a release are each seen by exactly one logic frame: they queue until a frame takes
// them, and one frame takes at most one of them, so a click quicker than a frame is a press in one
// frame (held) and a release in the next, never lost and never merged. Positions are output pixels,
// origin bottom-left; the position a frame sees is the latest one up to (and after) its edge, but not
// beyond the next edge.
#include <deque>

#include "engine/input/InputState.h"

namespace platform {

class PointerLatch {
  public:
    // A press while already down is taken as a move; a release while up is ignored.
    void Down(float x, float y);
    void Move(float x, float y);
    void Up(float x, float y);

    // The state for the next logic frame; removes what it used from the queue.
    engine::PointerState Consume();

    // Whether the pointer is down once every queued event is taken (what the player is doing now).
    bool downNow() const { return queuedDown_; }
    // Presses and releases not yet taken by a frame.
    size_t pendingEdges() const;

  private:
    enum class Kind { Down, Move, Up };
    struct Event {
        Kind kind;
        float x, y;
    };
    std::deque<Event> queue_;
    engine::PointerState state_;
    bool queuedDown_ = false;
};

}  // namespace platform
