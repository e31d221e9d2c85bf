#pragma once
// The results screen's "new best" banner: shown, with a pop and a fanfare, when the run that just
// ended beat the best score saved before it (strictly, and above 0, as the results screen itself
// counts a new best). It reads the saved "score" and "bestScore" on creation, before the results
// screen updates the best score in its first frame, so it needs no word from it.
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"
#include "engine/core/Routine.h"

namespace game {

class NewBestBanner : public engine::Component {
    ENGINE_COMPONENT(NewBestBanner)
  public:
    engine::ObjectRef banner;  // kept inactive unless the run is a new best
    engine::ClipRef sound;
    float popTime = 0.35f;  // seconds from a small banner to its own size, overshooting a little

    void Awake() override;
    void Start() override;

    bool newBest() const { return newBest_; }

  private:
    engine::Routine Pop();

    bool newBest_ = false;
};

}  // namespace game
