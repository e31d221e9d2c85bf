/*
 * Passes a tap to the target's Button or, failing that, its Toggle, and reports true once Click
 * was called, whatever that click then did.
 */
#include "engine/ui/Tap.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace engine {

bool Tap(GameObject* target) {
    if (!target || !target->activeInHierarchy()) return false;
    if (auto* b = target->GetComponent<Button>()) {
        if (!b->interactable) return false;
        b->Click();
        return true;
    }
    if (auto* t = target->GetComponent<Toggle>()) {
        if (!t->interactable) return false;
        t->Click();
        return true;
    }
    return false;
}

}  // namespace engine
