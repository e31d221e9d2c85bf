#pragma once
// Says in the hangar's help panel what keeps progress from being saved (Store::SavingProblem):
// a folder that cannot be written, a full disk, no data folder at all. It keeps the Text on its
// own object up to date, looking twice a second; while saving works the text is empty.
#include <cstdint>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace game {

class SavingNotice : public engine::Component {
    ENGINE_COMPONENT(SavingNotice)
  public:
    static constexpr uint32_t kEveryFrames = 30;

    void Start() override;
    void Update() override;

  private:
    void Refresh();
    uint32_t frames_ = 0;
};

}  // namespace game
