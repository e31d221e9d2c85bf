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

namespace game {

class MainGameManager : public engine::Component {
    ENGINE_COMPONENT(MainGameManager)
public:
    using TextRef = engine::ComponentRef<engine::Text>;
    using ToggleRef = engine::ComponentRef<engine::Toggle>;
    using SliderRef = engine::ComponentRef<engine::Slider>;

    TextRef decorationText;
    // Lock images of roster indices 1..16 (the F86 has none).
    engine::ObjectRef mig21lockImage, f4LockImage, f5LockImage, f16LockImage, su27LockImage, hariLockImage,
        mirageLockImage, t50LockImage, su35LockImage, f18LockImage, rafalLockImage, fa50LockImage,
        f15LockImage, typnLockImage, a10LockImage, f35LockImage;
    // Toggles, roster order.
    ToggleRef togglef86, toggleMig21, toggleF4, toggleF5, toggleF16, toggleSu27, toggleHari, toggleMirage,
        togglet50, togglesu35, togglef18, togglerafal, togglefa50, togglef15, toggletypn, togglea10,
        togglef35;
    // Highlight images (the selected aircraft's picture), roster order.
    engine::ObjectRef f86, mig21, f4, f5, f16, su27, hari, mirage, t50, su35, f18, rafal, fa50, f15, typn,
        a10, f35;
    // Statistics widgets per aircraft, roster order: level bar, level, speed, maximum health.
    SliderRef f86slider;
    TextRef f86lv, f86spd, f86hp;
    SliderRef mig21slider;
    TextRef mig21lv, mig21spd, mig21hp;
    SliderRef f4slider;
    TextRef f4lv, f4spd, f4hp;
    SliderRef f5slider;
    TextRef f5lv, f5spd, f5hp;
    SliderRef f16slider;
    TextRef f16lv, f16spd, f16hp;
    SliderRef su27slider;
    TextRef su27lv, su27spd, su27hp;
    SliderRef harislider;
    TextRef harilv, harispd, harihp;
    SliderRef mirageslider;
    TextRef miragelv, miragespd, miragehp;
    SliderRef t50slider;
    TextRef t50lv, t50spd, t50hp;
    SliderRef su35slider;
    TextRef su35lv, su35spd, su35hp;
    SliderRef f18slider;
    TextRef f18lv, f18spd, f18hp;
    SliderRef rafalslider;
    TextRef rafallv, rafalspd, rafalhp;
    SliderRef fa50slider;
    TextRef fa50lv, fa50spd, fa50hp;
    SliderRef f15slider;
    TextRef f15lv, f15spd, f15hp;
    SliderRef typnslider;
    TextRef typnlv, typnspd, typnhp;
    SliderRef a10slider;
    TextRef a10lv, a10spd, a10hp;
    SliderRef f35slider;
    TextRef f35lv, f35spd, f35hp;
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
