#pragma once
// Boolean flags that move an object between states given in data. Each state names the flag
// values it needs and the local position (and active flag) the object takes in it; the object
// glides to the state's position over `transitionTime` seconds.
//   Animator: {states: [{when: {isOpen: true}, position: [0, 0]}, {when: {isOpen: false}, position: [0, -800]}]}
#include <string>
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
    static const RecordInfo& Describe();
};

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    std::vector<AnimatorState> states;
    float transitionTime = 0.3f;

    void SetBool(std::string_view flag, bool value);
    bool GetBool(std::string_view flag) const;
    void Update() override;

private:
    std::vector<std::pair<std::string, bool>> flags_;
};

}  // namespace engine
