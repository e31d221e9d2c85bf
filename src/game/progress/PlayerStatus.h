#pragma once
// The player's aircraft status in a battle: level, health, speed and experience. Turns experience
// into levels, grows health and speed with them, keeps the experience and health bars and four
// labels current, and saves the selected aircraft's status to the store in every frame.
//
// The aircraft saved and loaded is always the one "PlayerSelect" names (roster in
// game/progress/Roster.h), whichever object this sits on. Other components use the fields directly:
// the craft controller adds health changes to statusCal.hp and reads hpMax; steering reads
// status.spd; enemies add their experience to status.exp. This component picks those up in its
// next per-frame step.
//
// Saved keys: reads "LoadOnOff" on creation and "PlayerSelect" on creation and every frame; writes
// the row's four status keys (lv int, hp/spd/exp float) and then "LoadOnOff" := 1 every frame.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class PlayerStatus : public engine::Component {
    ENGINE_COMPONENT(PlayerStatus)
  public:
    // The aircraft's own values; the four that are saved. hp holds the grown maximum from the
    // first frame on.
    struct Attribute {
        int32_t lv = 0;
        float hp = 0;
        float spd = 0;
        float exp = 0;  // toward the next level
        static const engine::RecordInfo& Describe();
    };
    // The four statistics as real numbers: one record, described under each of the three names
    // the data gives it, so that a data error names the record of the field at fault.
    enum class StatsName { SubAttribute, SumAttribute, StatusGrowth };
    template <StatsName Name>
    struct Stats {
        float lv = 0, hp = 0, spd = 0, exp = 0;
        static const engine::RecordInfo& Describe();
    };
    // Flat bonus added when the values are combined. Only hp and spd take part in the arithmetic.
    using SubAttribute = Stats<StatsName::SubAttribute>;
    // Combined current values: hp is the current health, spd the combined speed.
    using SumAttribute = Stats<StatsName::SumAttribute>;
    // Growth by level (statusGrowth) or per level (growthSetting).
    using StatusGrowth = Stats<StatsName::StatusGrowth>;

    bool checkStatus = false;  // set up; while set, each frame caps the current health at hpMax
    int32_t maxLv = 10;        // no experience is gathered at this level
    int32_t startExp = 0;      // next threshold: multipleExp × (startExp × level)
    float multipleExp = 0;
    float hpMax = 0;   // status.hp + statusAdd.hp + statusGrowth.hp
    float expMax = 0;  // experience for the next level; 0 at maxLv
    Attribute status;
    SubAttribute statusAdd;
    SumAttribute statusCal;
    StatusGrowth statusGrowth;
    StatusGrowth growthSetting;
    engine::ComponentRef<engine::Slider> expSlider;
    engine::ComponentRef<engine::Slider> hpSlider;
    engine::ComponentRef<engine::Text> lvText;
    engine::ComponentRef<engine::Text> hpText;
    engine::ComponentRef<engine::Text> expText;  // experience " / " threshold
    engine::ComponentRef<engine::Text> spdText;  // speed × 100
    engine::ObjectRef levelUpObj;                // shown for 3 s at each level-up

    void Awake() override;
    void Update() override;

    void UpdateExpBar();  // experience bar; at most one level-up per call
    void UpdateHPBar();
    void UpdateAttribute();
    void UpdateStatus();
    void CalculateStatusGrowth();
    void Save();

  private:
    void Load();
    void GameStart();
    void SettingStatus();
    void CheckHPMax();
    engine::Routine LevelUpOff();
    float ExpThreshold() const;

    // The seventeen per-aircraft load and save operations (F86Load … F35ALoad, F86Save …
    // F35ASave) are one routine each over the roster row.
    void LoadRow(int32_t rosterIndex);
    void SaveRow(int32_t rosterIndex);
    template <int32_t Row>
    void LoadRowOp() {
        LoadRow(Row);
    }
    template <int32_t Row>
    void SaveRowOp() {
        SaveRow(Row);
    }
    template <size_t... Row>
    static void DescribeRowOps(engine::ClassBuilder<PlayerStatus>& b, std::index_sequence<Row...>);
};

}  // namespace game
