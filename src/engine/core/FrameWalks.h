#pragma once
// The frame's walks over components: start (step 3), update (5) and late update (7), each over its
// own creation-order list of the object store.
//
// During a frame the lists only grow (removals apply at its end), so each walk goes by index up to
// the length its list had when the walk began: a snapshot without a copy. What a hook creates waits
// for the next frame; what it removes or deactivates is skipped from then on (the flags are read
// at each step of the walk).
#include <cstdint>

#include "engine/core/OrderedList.h"

namespace engine {

class Component;

struct FrameWalks {
    // Start of every active component not started yet and created before this frame (its creation
    // order below `frameFirstOrder`, the first order handed out in this frame); the started ones
    // leave the list.
    static void Start(OrderedList<Component>& pendingStart, uint64_t frameFirstOrder);
    static void Update(const OrderedList<Component>& updaters);
    static void LateUpdate(const OrderedList<Component>& lateUpdaters);

  private:
    // `step` for each entry up to the list's length at the start, with prefetch hints in long lists.
    template <class Step>
    static void Walk(const OrderedList<Component>& list, Step step);
};

}  // namespace engine
