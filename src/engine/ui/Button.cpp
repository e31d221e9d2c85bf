#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // Bound handlers first (data order), then the ones added in code. Indexes, not iterators: a
    // handler may add listeners while the click runs; those added now wait for the next click.
    const size_t bound = onClick.size();
    for (size_t i = 0; i < bound && i < onClick.size(); ++i) onClick[i].Fire();
    const size_t added = listeners_.size();
    for (size_t i = 0; i < added && i < listeners_.size(); ++i) {
        auto fn = listeners_[i];  // the vector may grow inside the call
        fn();
    }
}

Button& Button::operator=(const Button& o) {
    Component::operator=(o);
    interactable = o.interactable;
    keepsPress = o.keepsPress;
    onClick = o.onClick;
    normalColor = o.normalColor;
    disabledColor = o.disabledColor;
    return *this;
}

const ClassInfo& Button::Describe() {
    static const ClassInfo info = ClassBuilder<Button>("Button")
                                      .Field<&Button::interactable>("interactable")
                                      .Field<&Button::keepsPress>("keepsPress")
                                      .Field<&Button::onClick>("onClick")
                                      .Field<&Button::normalColor>("normalColor")
                                      .Field<&Button::disabledColor>("disabledColor")
                                      .Op<&Button::Click>("Click")
                                      .Build();
    return info;
}

}  // namespace engine
