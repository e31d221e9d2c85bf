#pragma once
// Visiting an object tree: the root, then each child's subtree in child order.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

template <class Fn>
void ForEachNode(GameObject& root, Fn&& fn) {
    fn(root);
    for (Transform* c : root.transform().children()) ForEachNode(c->gameObject(), fn);
}

}  // namespace engine
