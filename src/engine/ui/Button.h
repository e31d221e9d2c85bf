#pragma once
// A button: a press and a release inside its rect while interactable clicks it, calling its bound
// handlers (data order) and then those added in code (in the order added). A button that is not
// interactable, or not active in the hierarchy, ignores clicks. The gameplay pointer still sees the
// press, unless the button `keepsPress`: then the whole gesture that began on it (press, hold,
// release) is the button's alone (a pause or mute button, whose tap must not steer the game).
#include <functional>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/ui/UiBinding.h"

namespace engine {

class Button : public Component {
    ENGINE_COMPONENT(Button)
  public:
    bool interactable = true;
    bool keepsPress = false;
    std::vector<UiBinding> onClick;
    Color normalColor{1, 1, 1, 1};
    Color disabledColor{0.55f, 0.55f, 0.55f, 0.6f};

    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    // Clicks now (as a press and release would), if interactable and active.
    void Click();
    // A button with nothing to do only holds presses off what lies under it (a bar over a list).
    bool doesSomething() const { return !onClick.empty() || !listeners_.empty(); }
    Button& operator=(const Button& o);  // copies data, not code listeners

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
