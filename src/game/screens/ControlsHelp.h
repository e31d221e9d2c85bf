#pragma once
// A help text that names the keys that steer: the arrows, the keys the player bound beside them
// (the window's SteeringKeys; Q, E and W where there is no window) and the game pad's buttons.
// Written into the Text on the same object at start and again after the keys or the language
// change, from the strings' "help.keys" ({left}, {right} and {fly} stand for the keys).
#include <cstdint>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace game {

class ControlsHelp : public engine::Component {
    ENGINE_COMPONENT(ControlsHelp)
  public:
    void Start() override;
    void Update() override;

  private:
    void Write();
    uint32_t seen_ = 0, seenStrings_ = 0;
    bool written_ = false;
};

}  // namespace game
