#pragma once
// The battle's ad placement: on creation it initialises the mediation service, and before its
// first frame it hides the banner (which survives scene loads), so none covers the battle.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace game {

class AdMobGame : public engine::Component {
    ENGINE_COMPONENT(AdMobGame)
  public:
    void Awake() override;
    void Start() override;
    void HideBanner();
};

}  // namespace game
