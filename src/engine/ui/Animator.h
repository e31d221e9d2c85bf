#pragma once
// Boolean flags that move an object between states given in data. Each state names the flag values
// it needs and the local position the object takes in it; the first state (in data order) whose
// conditions all hold is the current one. A flag never set reads false. The object glides in a
// straight line to the current state's position over `transitionTime` seconds (0: at once); on its
// first Update it takes its state's position without gliding. The position moved is the
// RectTransform's anchoredPosition when the object has one, else the Transform's local x, y.
// A state's `parentSpan` adds that many of the parent's widths and heights to its position (as
// laid out in the last frame), so that "one screen below" stays off screen on any window shape.
//   Animator: {states: [{when: [{flag: isOpen, value: true}], position: [0, 0]},
//                       {when: [{flag: isOpen, value: false}], position: [0, -800]}]}
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct AnimatorCondition {
    std::string flag;
    bool value = true;
    static const RecordInfo& Describe();
};

struct AnimatorState {
    std::string name;
    std::vector<AnimatorCondition> when;
    Vec2 position{};
    Vec2 parentSpan{};
    static const RecordInfo& Describe();
};

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
  public:
    std::vector<AnimatorState> states;
    float transitionTime = 0.3f;

    void SetBool(std::string_view flag, bool value);
    bool GetBool(std::string_view flag) const;
    // Index of the current state in `states`, or -1 when none matches (the object then stays put).
    int currentState() const;
    // The current state's name; empty when none matches.
    std::string_view currentStateName() const;
    void Update() override;

  private:
    Vec2 Position() const;
    Vec2 Target(const AnimatorState& state) const;
    void Place(Vec2 p);
    std::vector<std::pair<std::string, bool>> flags_;
    int shown_ = -2;  // state being shown or glided to; -2 before the first Update
    Vec2 from_{};
    float elapsed_ = 0;
};

}  // namespace engine
