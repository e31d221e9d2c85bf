#pragma once
// An on/off switch. Clicking an interactable toggle turns it on (or flips it when it is not part
// of a group); every change of isOn — by click or by SetIsOn — runs onValueChanged with the new state.
#include <functional>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"
#include "engine/ui/UiBinding.h"

namespace engine {

class Toggle : public Component {
    ENGINE_COMPONENT(Toggle)
public:
    bool isOn = false;
    bool interactable = true;
    // Toggles with the same non-empty group name switch each other off.
    std::string group;
    ObjectRef checkmark;   // shown while on
    std::vector<UiBinding> onValueChanged;

    void SetIsOn(bool on);
    void Click();
    void AddListener(std::function<void(bool)> fn) { listeners_.push_back(std::move(fn)); }
    Toggle& operator=(const Toggle& o);

private:
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace engine
