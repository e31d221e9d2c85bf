#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

void Toggle::Awake() {
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (GameObject* c = checkmark.get())
        if (c->activeSelf() != isOn) c->SetActive(isOn);
    if (GameObject* c = offMark.get())
        if (c->activeSelf() == isOn) c->SetActive(!isOn);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    // Switching one toggle of a group on switches the others off first, so that their handlers run
    // before this one's: a handler bound to every toggle of a group ends with the chosen one's call.
    if (on && !group.empty()) {
        // Collected first: a handler may create objects, which would change the list being walked.
        std::vector<ComponentRef<Toggle>> others;
        world().ForEachComponent([&](Component& c) {
            auto* t = dynamic_cast<Toggle*>(&c);
            if (t && t != this && t->isOn && t->group == group) others.emplace_back(t);
        });
        for (const auto& ref : others)
            if (Toggle* t = ref.get()) t->SetIsOn(false);
    }
    ShowCheckmark();
    const Arg state(isOn);
    const size_t bound = onValueChanged.size();
    for (size_t i = 0; i < bound && i < onValueChanged.size(); ++i) onValueChanged[i].Fire(&state);
    const size_t added = listeners_.size();
    for (size_t i = 0; i < added && i < listeners_.size(); ++i) {
        auto fn = listeners_[i];
        fn(state.b);
    }
}

void Toggle::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // In a group a click only ever chooses: the chosen toggle stays on.
    SetIsOn(group.empty() ? !isOn : true);
}

Toggle& Toggle::operator=(const Toggle& o) {
    Component::operator=(o);
    isOn = o.isOn;
    interactable = o.interactable;
    group = o.group;
    checkmark = o.checkmark;
    offMark = o.offMark;
    onValueChanged = o.onValueChanged;
    return *this;
}

const ClassInfo& Toggle::Describe() {
    static const ClassInfo info = ClassBuilder<Toggle>("Toggle")
                                      .Field<&Toggle::isOn>("isOn")
                                      .Field<&Toggle::interactable>("interactable")
                                      .Field<&Toggle::group>("group")
                                      .Field<&Toggle::checkmark>("checkmark")
                                      .Field<&Toggle::offMark>("offMark")
                                      .Field<&Toggle::onValueChanged>("onValueChanged")
                                      .Op<&Toggle::SetIsOn>("SetIsOn")
                                      .Op<&Toggle::Click>("Click")
                                      .Build();
    return info;
}

}  // namespace engine
