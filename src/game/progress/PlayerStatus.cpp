/*
 * Holds the aircraft's level, experience, health and speed, shows them on the labels and sliders,
 * and saves them. Awake optionally loads the selected roster row, then GameStart and SettingStatus
 * combine the values. After that, Update refreshes the display, handles levelling and saves on
 * every frame. `status` is a running total rather than a fixed base: UpdateStatus writes the
 * combined speed back into it and UpdateHPBar the maximum health. `statusCal.hp` is the current
 * health and `hpMax` its limit.
 */
#include "game/progress/PlayerStatus.h"

#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "game/presentation/SoundManager.h"
#include "game/progress/Roster.h"
#include "game/progress/SavedCount.h"

namespace game {

namespace {
constexpr float kLevelUpShowTime = 3.0f;  // seconds the level-up marker stays up

void Show(const engine::ComponentRef<engine::Text>& label, float value) {
    if (engine::Text* t = label.get()) t->SetText(engine::NumberText(value));
}
}  // namespace

// Both branches end in GameStart; Load merely fills `status` first.
void PlayerStatus::Awake() {
    // "LoadOnOff" is only ever written as 1, once some status has been saved.
    if (world().store().GetInt(kKeyLoadOnOff, 0) == 1)
        Load();
    else
        GameStart();
}

void PlayerStatus::Load() {
    LoadRow(world().store().GetInt(kKeyPlayerSelect, 0));
    GameStart();
}

// Each roster row brings its own store keys, so every aircraft keeps separate progress. An index
// without a row leaves `status` as it was.
void PlayerStatus::LoadRow(int32_t rosterIndex) {
    const auto* row = RosterRowFor(rosterIndex);
    if (!row) return;
    // The scene's values are the defaults, so an aircraft flown for the first time starts from them.
    const engine::Store& store = world().store();
    status.lv = store.GetInt(row->lvKey, status.lv);
    status.hp = store.GetFloat(row->hpKey, status.hp);
    status.spd = store.GetFloat(row->spdKey, status.spd);
    status.exp = store.GetFloat(row->expKey, status.exp);
}

void PlayerStatus::Save() {
    SaveRow(world().store().GetInt(kKeyPlayerSelect, 0));
    // Makes the next Awake take the loading branch.
    world().store().SetInt(kKeyLoadOnOff, 1);
}

void PlayerStatus::SaveRow(int32_t rosterIndex) {
    const auto* row = RosterRowFor(rosterIndex);
    if (!row) return;
    engine::Store& store = world().store();
    store.SetInt(row->lvKey, status.lv);
    store.SetFloat(row->hpKey, status.hp);
    // The speed stored here already contains the bonuses and growth combined so far, because
    // UpdateStatus writes them back into `status`.
    store.SetFloat(row->spdKey, status.spd);
    store.SetFloat(row->expKey, status.exp);
}

float PlayerStatus::ExpThreshold() const {
    // The bracketed product is a whole number before the multiplier applies.
    const int64_t units = static_cast<int64_t>(startExp) * status.lv;
    return multipleExp * static_cast<float>(units);
}

void PlayerStatus::GameStart() {
    expMax = ExpThreshold();
    Show(hpText, statusCal.hp);
    // The label shows a hundred times the speed, so 0.05 reads as 5.
    Show(spdText, status.spd * 100);
    SettingStatus();
}

void PlayerStatus::SettingStatus() {
    checkStatus = true;
    expMax = ExpThreshold();
    // Combining before the growth is worked out: the start uses the scene's statusGrowth.
    UpdateAttribute();
    CalculateStatusGrowth();
}

void PlayerStatus::Update() {
    // Labels and maxima show the values from before this frame's level-up.
    if (engine::Slider* s = hpSlider.get()) s->SetMaxValue(hpMax);
    if (engine::Slider* s = expSlider.get()) s->SetMaxValue(expMax);
    if (engine::Text* t = lvText.get()) t->SetText(engine::NumberText(status.lv));
    Show(hpText, statusCal.hp);
    if (engine::Text* t = expText.get())
        engine::AssignConcat(t->text, {engine::NumberText(status.exp), " / ", engine::NumberText(expMax)});
    Show(spdText, status.spd * 100);

    UpdateExpBar();
    UpdateHPBar();
    if (checkStatus) CheckHPMax();
    // Saved last, so the store receives this frame's level-up and the maximum health that
    // UpdateHPBar has just written into `status.hp`.
    Save();
}

void PlayerStatus::UpdateExpBar() {
    if (engine::Slider* s = expSlider.get()) s->SetValue(status.exp);

    // This branch has to return before the threshold test: with both values at 0, `status.exp <
    // expMax` is false and the craft would gain a level on every frame.
    if (status.lv >= maxLv) {
        // Experience gained at the top level is dropped.
        status.exp = 0;
        expMax = 0;
        return;
    }
    if (status.exp < expMax) return;

    // Whatever lies beyond the threshold is not carried over.
    status.exp = 0;
    status.lv = SaturatingAdd(status.lv, 1);
    // Worked out after the level has gone up, so it is the threshold for the next level. At most
    // one level is gained per call.
    expMax = ExpThreshold();
    statusCal.hp = hpMax;  // full health at the old maximum, so the combining takes the new one
    // Growth comes before the combining here, the reverse of SettingStatus, so that the new
    // level's growth counts at once.
    CalculateStatusGrowth();
    UpdateAttribute();
    statusCal.hp = hpMax;

    // The sound depends on the marker too: without a `levelUpObj` the level-up is silent.
    if (engine::GameObject* marker = levelUpObj.get()) {
        marker->SetActive(true);
        marker->transform().SetPosition(transform().position());
        if (SoundManager* sound = SoundManager::instance.get()) sound->LevelUpSound();
        StartRoutine(LevelUpOff(), "LevelUpOff");
    }
}

void PlayerStatus::UpdateHPBar() {
    if (engine::Slider* s = hpSlider.get()) s->SetValue(statusCal.hp);
    // Folds the growth into the base, so health gains add up. With status.hp 100, growthSetting.hp
    // 10 and no bonus, reaching level 2 gives 100 + 20 = 120, and level 3 then gives 120 + 30 =
    // 150.
    status.hp = hpMax;
}

void PlayerStatus::CheckHPMax() {
    if (statusCal.hp > hpMax) statusCal.hp = hpMax;
}

void PlayerStatus::UpdateAttribute() {
    checkStatus = false;
    // At full health the current health follows the maximum; a damaged craft only gets the bonus.
    if (statusCal.hp == hpMax)
        statusCal.hp = status.hp + statusAdd.hp + statusGrowth.hp;
    else
        statusCal.hp = statusCal.hp + statusAdd.hp;
    // Starts from the speed the previous call left in `status.spd`, so every call adds bonus and
    // growth again: 0.05 with a growth of 0.01 becomes 0.06, then 0.07. Extra calls therefore
    // change the craft.
    statusCal.spd = status.spd + statusAdd.spd + statusGrowth.spd;
    // Has to follow the health test above, which compares against the old maximum; with a raised
    // `hpMax` a craft at full health would look damaged.
    UpdateStatus();
    checkStatus = true;
}

void PlayerStatus::UpdateStatus() {
    hpMax = status.hp + statusAdd.hp + statusGrowth.hp;
    status.spd = statusCal.spd;
}

void PlayerStatus::CalculateStatusGrowth() {
    // Health growth is cleared when its setting is not positive, whereas speed growth then keeps
    // the value it had.
    statusGrowth.hp = 0;
    if (growthSetting.hp > 0) statusGrowth.hp = growthSetting.hp * static_cast<float>(status.lv);
    // Speed growth is a fixed step per level-up, not scaled by the level.
    if (growthSetting.spd > 0) statusGrowth.spd = growthSetting.spd;
}

engine::Routine PlayerStatus::LevelUpOff() {
    co_await engine::WaitSeconds{kLevelUpShowTime};
    // The marker is looked up again after the wait, since it may have been removed in the
    // meantime.
    if (engine::GameObject* marker = levelUpObj.get()) marker->SetActive(false);
}

// ---- descriptions ----

const engine::RecordInfo& PlayerStatus::Attribute::Describe() {
    static const engine::RecordInfo info = engine::RecordBuilder<Attribute>("Attribute")
                                               .Field<&Attribute::lv>("lv")
                                               .Field<&Attribute::hp>("hp")
                                               .Field<&Attribute::spd>("spd")
                                               .Field<&Attribute::exp>("exp")
                                               .Build();
    return info;
}

template <PlayerStatus::StatsName Name>
const engine::RecordInfo& PlayerStatus::Stats<Name>::Describe() {
    // Indexed by the enumerator's value, so the order of these names must match that of StatsName.
    static constexpr std::string_view kNames[] = {"SubAttribute", "SumAttribute", "StatusGrowth"};
    // Each instantiation has its own static, which gives the three types separate records under
    // different names.
    static const engine::RecordInfo info = [] {
        engine::RecordBuilder<Stats> b{std::string(kNames[static_cast<int>(Name)])};
        b.template Field<&Stats::lv>("lv")
            .template Field<&Stats::hp>("hp")
            .template Field<&Stats::spd>("spd")
            .template Field<&Stats::exp>("exp");
        return b.Build();
    }();
    return info;
}

// The body of Describe is defined in this source file, so the three instantiations are made here
// for other files to link against.
template struct PlayerStatus::Stats<PlayerStatus::StatsName::SubAttribute>;
template struct PlayerStatus::Stats<PlayerStatus::StatsName::SumAttribute>;
template struct PlayerStatus::Stats<PlayerStatus::StatsName::StatusGrowth>;

// Expands once per roster position: position k ties LoadRowOp<k> and SaveRowOp<k> to the names
// held in row k. Roster order thus decides which name reaches which operation.
template <size_t... Row>
void PlayerStatus::DescribeRowOps(engine::ClassBuilder<PlayerStatus>& b, std::index_sequence<Row...>) {
    // Operation names come with the roster rows (F86Load … F35ALoad, F86Save … F35ASave).
    (b.Op<&PlayerStatus::LoadRowOp<static_cast<int32_t>(Row)>>(std::string(Roster()[Row].statusLoadOp)), ...);
    (b.Op<&PlayerStatus::SaveRowOp<static_cast<int32_t>(Row)>>(std::string(Roster()[Row].statusSaveOp)), ...);
}

const engine::ClassInfo& PlayerStatus::Describe() {
    static const engine::ClassInfo info = [] {
        engine::ClassBuilder<PlayerStatus> b("PlayerStatus");
        b.Field<&PlayerStatus::maxLv>("maxLv")
            .Field<&PlayerStatus::startExp>("startExp")
            .Field<&PlayerStatus::multipleExp>("multipleExp")
            .Field<&PlayerStatus::status>("status")
            .Field<&PlayerStatus::statusAdd>("statusAdd")
            .Field<&PlayerStatus::statusCal>("statusCal")
            .Field<&PlayerStatus::statusGrowth>("statusGrowth")
            .Field<&PlayerStatus::growthSetting>("growthSetting")
            .Field<&PlayerStatus::expSlider>("expSlider")
            .Field<&PlayerStatus::hpSlider>("hpSlider")
            .Field<&PlayerStatus::lvText>("lvText")
            .Field<&PlayerStatus::hpText>("hpText")
            .Field<&PlayerStatus::expText>("expText")
            .Field<&PlayerStatus::spdText>("spdText")
            .Field<&PlayerStatus::levelUpObj>("levelUpObj")
            .Op<&PlayerStatus::Load>("Load")
            .Op<&PlayerStatus::GameStart>("GameStart")
            .Op<&PlayerStatus::SettingStatus>("SettingStatus")
            .Op<&PlayerStatus::UpdateExpBar>("UpdateExpBar")
            .Op<&PlayerStatus::UpdateHPBar>("UpdateHPBar")
            .Op<&PlayerStatus::CheckHPMax>("CheckHPMax")
            .Op<&PlayerStatus::UpdateAttribute>("UpdateAttribute")
            .Op<&PlayerStatus::UpdateStatus>("UpdateStatus")
            .Op<&PlayerStatus::CalculateStatusGrowth>("CalculateStatusGrowth")
            .Op<&PlayerStatus::LevelUpOff>("LevelUpOff")
            .Op<&PlayerStatus::Save>("Save");
        // The positions run from 0 to kRosterSize - 1 and are fixed at compile time, so a row
        // added to the roster gets its two operations without an edit here.
        DescribeRowOps(b, std::make_index_sequence<kRosterSize>{});
        return b.Build();
    }();
    return info;
}

}  // namespace game
