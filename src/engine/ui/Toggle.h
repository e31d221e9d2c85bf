#pragma once
// An on/off switch. Clicking an interactable, active toggle turns it on (or flips it when it is not
// part of a group); every change of isOn — by click or by SetIsOn — runs onValueChanged with the
// new state: bound handlers (data order, the state as their argument unless they bind their own),
// then code listeners. Setting the state it already has runs nothing.
//
// Groups: toggles with the same non-empty `group` name, anywhere in the scene, switch each other
// off. Turning one on first turns the others off (their handlers run), then runs its own handlers.
#include <functional>
#include <string>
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
    std::string group;
    ObjectRef checkmark;  // active exactly while on
    ObjectRef offMark;    // active exactly while off (a "tap me" line)
    std::vector<UiBinding> onValueChanged;

    void Awake() override;
    void SetIsOn(bool on);
    void Click();
    void AddListener(std::function<void(bool)> fn) { listeners_.push_back(std::move(fn)); }
    Toggle& operator=(const Toggle& o);  // copies data, not code listeners

  private:
    void ShowCheckmark();
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace engine
