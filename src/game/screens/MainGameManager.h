#pragma once
// The hangar ("main"). It keeps no state: before its first frame and in every frame it reads the
// saved progress store and redraws from it, so a selection or a decoration grant shows on the next
// frame.
//
// Before the first frame: the decoration label ("X " and the count), the list's scroll position
// (saved "scrollbar", default 1), the unlocks, and the selected aircraft's highlight image.
// Every frame, in order: save the scroll position; log the selected index; the decoration label;
// hide the toggles of aircraft 1..16 (the F86's is never hidden) and show again those whose unlock
// threshold the saved decorations reach (at least 30 for aircraft 1, 100 × (i − 1) for aircraft i
// from 2 on), deactivating their lock images for good; for a selected index in 0..16, switch its
// toggle on, activate its highlight image and no other, and show its statistics (saved level,
// maximum health, and speed × 100, with the hangar's defaults for keys never written); the stage
// label ("Stage " and the saved "stageLevel" + 1). A selected index outside 0..16 leaves the
// highlight and statistics alone.
//
// Operations: the seventeen select handlers (PlayerF86 … PlayerF35, one shared handler under the
// roster's names) write their argument to "PlayerSelect"; GameScene loads "game"; StageLevelReset
// writes 0 to "stageLevel". The seventeen statistics routines (F86Load … F35Load) refresh one
// aircraft's four widgets.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/progress/Roster.h"

namespace game {

class MainGameManager : public engine::Component {
    ENGINE_COMPONENT(MainGameManager)
  public:
    using TextRef = engine::ComponentRef<engine::Text>;
    using ToggleRef = engine::ComponentRef<engine::Toggle>;
    using SliderRef = engine::ComponentRef<engine::Slider>;

    TextRef decorationText;
    // The widgets of each aircraft, by roster index; in the scene each under the name its roster
    // row gives it (RosterRow::hangar: "mig21lockImage", "togglef86", "f86slider" ...).
    std::array<engine::ObjectRef, kRosterSize> lockImages;  // none for the F86 (index 0)
    std::array<ToggleRef, kRosterSize> toggles;
    std::array<engine::ObjectRef, kRosterSize> pictures;  // the selected aircraft's highlight image
    // Statistics: level bar, level, speed, maximum health.
    std::array<SliderRef, kRosterSize> levelBars;
    std::array<TextRef, kRosterSize> levelTexts, speedTexts, healthTexts;
    TextRef stageLevelText;
    engine::ComponentRef<engine::Scrollbar> scrollbar;

    // Decorations needed to unlock the aircraft with that roster index (0 for the F86).
    static int32_t UnlockThreshold(int32_t index);

    void Start() override;
    void Update() override;
    void SelectAircraft(int32_t index);  // every PlayerXxx handler
    void GameScene();
    void StageLevelReset();

  private:
    template <int32_t I>
    void LoadStats() {
        ShowStats(I);
    }
    template <size_t... I>
    static void DescribeStats(engine::ClassBuilder<MainGameManager>& b, std::index_sequence<I...>);
    void ShowDecorations(int32_t decorations);
    void ShowUnlocks(int32_t decorations);
    void ShowStats(int32_t index);
};

}  // namespace game
