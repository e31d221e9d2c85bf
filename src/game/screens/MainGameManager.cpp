/*
 * Draws the hangar's widgets from the saved progress store, and writes the player's choices back
 * to it. Start and Update both hand the decoration count to ShowDecorations and ShowUnlocks;
 * Update also saves the scroll position and refreshes the selected aircraft through ShowStats. The
 * tables at the top turn a roster index into a widget field, so they must all follow roster order.
 * SelectAircraft and StageLevelReset only write the store, and the next Update draws the result.
 * Describe ties fields and handlers to the names that scene data uses.
 */
#include "game/screens/MainGameManager.h"

#include <array>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "game/progress/Roster.h"
#include "game/progress/SavedCount.h"

namespace game {

namespace {
constexpr std::string_view kDecorationLabel = "X ";
constexpr std::string_view kStageLabel = "Stage ";
// Applied only to the number on screen, so a saved speed of 1.5 is shown as 150 and the store
// keeps 1.5.
constexpr float kSpeedShownFactor = 100;

// The widget fields by roster index; lock images start at index 1.
using M = MainGameManager;
// Pointers to members, not to widgets: `this->*kLockImages[n]` picks the field of whichever
// instance is drawing. With no entry for aircraft 0, aircraft i sits at i - 1; the F16, roster
// index 4, is at kLockImages[3].
const std::array<engine::ObjectRef MainGameManager::*, 16> kLockImages = {
    &M::mig21lockImage, &M::f4LockImage,   &M::f5LockImage,     &M::f16LockImage,
    &M::su27LockImage,  &M::hariLockImage, &M::mirageLockImage, &M::t50LockImage,
    &M::su35LockImage,  &M::f18LockImage,  &M::rafalLockImage,  &M::fa50LockImage,
    &M::f15LockImage,   &M::typnLockImage, &M::a10LockImage,    &M::f35LockImage};
// This table and those below are indexed by the roster index itself. Entries in one table share a
// type, so two swapped ones still compile and simply drive the wrong aircraft's widget. An entry
// left out also compiles, leaving a null member pointer at the end, so a new aircraft needs a line
// in each table.
const std::array<M::ToggleRef MainGameManager::*, 17> kToggles = {
    &M::togglef86,  &M::toggleMig21,  &M::toggleF4,   &M::toggleF5,   &M::toggleF16, &M::toggleSu27,
    &M::toggleHari, &M::toggleMirage, &M::togglet50,  &M::togglesu35, &M::togglef18, &M::togglerafal,
    &M::togglefa50, &M::togglef15,    &M::toggletypn, &M::togglea10,  &M::togglef35};
const std::array<engine::ObjectRef MainGameManager::*, 17> kHighlights = {
    &M::f86,  &M::mig21, &M::f4,    &M::f5,   &M::f16, &M::su27, &M::hari, &M::mirage, &M::t50,
    &M::su35, &M::f18,   &M::rafal, &M::fa50, &M::f15, &M::typn, &M::a10,  &M::f35};
const std::array<M::SliderRef MainGameManager::*, 17> kSliders = {
    &M::f86slider,  &M::mig21slider,  &M::f4slider,   &M::f5slider,   &M::f16slider, &M::su27slider,
    &M::harislider, &M::mirageslider, &M::t50slider,  &M::su35slider, &M::f18slider, &M::rafalslider,
    &M::fa50slider, &M::f15slider,    &M::typnslider, &M::a10slider,  &M::f35slider};
const std::array<M::TextRef MainGameManager::*, 17> kLevelTexts = {
    &M::f86lv,  &M::mig21lv,  &M::f4lv,   &M::f5lv,   &M::f16lv, &M::su27lv,
    &M::harilv, &M::miragelv, &M::t50lv,  &M::su35lv, &M::f18lv, &M::rafallv,
    &M::fa50lv, &M::f15lv,    &M::typnlv, &M::a10lv,  &M::f35lv};
const std::array<M::TextRef MainGameManager::*, 17> kSpeedTexts = {
    &M::f86spd,  &M::mig21spd,  &M::f4spd,   &M::f5spd,   &M::f16spd, &M::su27spd,
    &M::harispd, &M::miragespd, &M::t50spd,  &M::su35spd, &M::f18spd, &M::rafalspd,
    &M::fa50spd, &M::f15spd,    &M::typnspd, &M::a10spd,  &M::f35spd};
const std::array<M::TextRef MainGameManager::*, 17> kHealthTexts = {
    &M::f86hp,  &M::mig21hp,  &M::f4hp,   &M::f5hp,   &M::f16hp, &M::su27hp,
    &M::harihp, &M::miragehp, &M::t50hp,  &M::su35hp, &M::f18hp, &M::rafalhp,
    &M::fa50hp, &M::f15hp,    &M::typnhp, &M::a10hp,  &M::f35hp};

// Skips references that resolve to nothing, and touches an object only when its state differs.
// Update asks for the same highlight states every frame, so without the comparison it would call
// SetActive on each image each time.
void SetActive(const engine::ObjectRef& ref, bool active) {
    if (engine::GameObject* o = ref.get())
        if (o->activeSelf() != active) o->SetActive(active);
}
void SetActive(const M::ToggleRef& ref, bool active) {
    if (engine::Toggle* t = ref.get())
        if (t->gameObject().activeSelf() != active) t->gameObject().SetActive(active);
}
void ShowText(const M::TextRef& ref, std::string_view number) {
    if (engine::Text* t = ref.get()) t->SetText(number);
}
}  // namespace

// An index without a roster row gives 0, the same answer as an aircraft that needs no decorations,
// so a caller that must tell the two apart has to check the index itself.
int32_t MainGameManager::UnlockThreshold(int32_t index) {
    const RosterRow* row = RosterRowFor(index);
    return row ? row->unlockDecorations : 0;
}

// Draws a first picture without waiting for Update. It only switches things on: toggles of locked
// aircraft and highlights of unselected ones are first hidden by Update.
void MainGameManager::Start() {
    engine::Store& store = world().store();
    ShowDecorations(store.GetInt(kKeyDecoration, 0));
    // The saved position has to reach the scrollbar before the first Update, which stores whatever
    // the scrollbar holds; otherwise the widget's initial value would overwrite it.
    if (engine::Scrollbar* s = scrollbar.get()) s->SetValue(store.GetFloat(kKeyScrollbar, 1));
    ShowUnlocks(store.GetInt(kKeyDecoration, 0));
    const int32_t selected = store.GetInt(kKeyPlayerSelect, 0);
    if (RosterRowFor(selected)) SetActive(this->*kHighlights[static_cast<size_t>(selected)], true);
}

void MainGameManager::Update() {
    engine::Store& store = world().store();
    if (engine::Scrollbar* s = scrollbar.get()) store.SetFloat(kKeyScrollbar, s->value());
    engine::Log::Info(engine::NumberText(store.GetInt(kKeyPlayerSelect, 0)).view());

    // Nothing below writes the store, so one read of the count serves every step of this frame.
    const int32_t decorations = store.GetInt(kKeyDecoration, 0);
    ShowDecorations(decorations);
    // ShowUnlocks only ever reveals toggles, so they are all hidden first; one whose threshold the
    // count no longer reaches then stays hidden. The loop starts at 1 because aircraft 0 is never
    // locked.
    for (size_t i = 1; i < kToggles.size(); ++i) SetActive(this->*kToggles[i], false);
    ShowUnlocks(decorations);

    const int32_t selected = store.GetInt(kKeyPlayerSelect, 0);
    // The roster lookup doubles as the range check for the tables. It must come before the cast,
    // since a negative saved index would turn into a huge size_t.
    if (RosterRowFor(selected)) {
        const size_t s = static_cast<size_t>(selected);
        if (engine::Toggle* t = (this->*kToggles[s]).get()) t->SetIsOn(true);
        // One pass both lights the new choice and clears the old one: going from aircraft 0 to 2
        // turns entry 0 off and entry 2 on, with no need to remember the previous selection.
        for (size_t i = 0; i < kHighlights.size(); ++i) SetActive(this->*kHighlights[i], i == s);
        ShowStats(selected);
    }

    if (engine::Text* t = stageLevelText.get()) {
        // The saved stage counts from zero, so a missing key reads "Stage 1" and a saved 4 reads
        // "Stage 5". A plain + 1 on the largest int32_t would be undefined behaviour, hence the
        // helper.
        const engine::NumberText stage(SaturatingAdd(store.GetInt(kKeyStageLevel, 0), 1));
        engine::AssignConcat(t->text, {kStageLabel, stage.view()});
    }
}

// Builds the label in the widget's own string. The temporary number lives until the end of the
// full expression, so its view stays valid throughout the concatenation.
void MainGameManager::ShowDecorations(int32_t decorations) {
    if (engine::Text* t = decorationText.get())
        engine::AssignConcat(t->text, {kDecorationLabel, engine::NumberText(decorations).view()});
}

// With thresholds of 30, 100 and 200 for aircraft 1 to 3, a count of 150 reveals 1 and 2 and
// passes over 3. Reaching a threshold exactly is enough. Nothing is hidden here, so a lock image
// once removed is not brought back by a lower count.
void MainGameManager::ShowUnlocks(int32_t decorations) {
    for (int32_t i = 1; i < kRosterSize; ++i) {
        // Goes on to the next aircraft instead of stopping, so the result does not depend on
        // thresholds rising along the roster.
        if (decorations < UnlockThreshold(i)) continue;
        SetActive(this->*kLockImages[static_cast<size_t>(i - 1)], false);
        SetActive(this->*kToggles[static_cast<size_t>(i)], true);
    }
}

// Serves both Update, for the selected aircraft, and the LoadStats handlers, for a fixed one. It
// returns before touching any table when the index has no roster row.
void MainGameManager::ShowStats(int32_t index) {
    const RosterRow* row = RosterRowFor(index);
    if (!row) return;
    const size_t i = static_cast<size_t>(index);
    engine::Store& store = world().store();
    // Level is saved as an int, health and speed as floats, and each read must use the matching
    // getter. The fallbacks are the hangar's own values from the roster row, used until a key is
    // first written.
    ShowText(this->*kLevelTexts[i], engine::NumberText(store.GetInt(row->lvKey, kHangarDefaultLevel)));
    ShowText(this->*kHealthTexts[i], engine::NumberText(store.GetFloat(row->hpKey, row->hangarHp)));
    ShowText(this->*kSpeedTexts[i],
             engine::NumberText(store.GetFloat(row->spdKey, row->hangarSpd) * kSpeedShownFactor));
    // Reads the same key with the same default as the level text, so bar and number agree. The bar
    // gets the raw level, not a fraction.
    if (engine::Slider* s = (this->*kSliders[i]).get())
        s->SetValue(static_cast<float>(store.GetInt(row->lvKey, kHangarDefaultLevel)));
}

// Stores the index as given; Start and Update check it against the roster before using it to index
// a table.
void MainGameManager::SelectAircraft(int32_t index) {
    world().store().SetInt(kKeyPlayerSelect, index);
}

void MainGameManager::GameScene() {
    world().LoadScene("game");
}

// Writes zero, which the label shows as "Stage 1" on the next Update.
void MainGameManager::StageLevelReset() {
    world().store().SetInt(kKeyStageLevel, 0);
}

// Each handler is registered as a compile-time member pointer and takes no argument, so the
// aircraft index has to be part of the function. The fold makes one LoadStats instantiation per
// roster index and registers it under that row's name; index 3 gives LoadStats<3> under the name
// in Roster()[3].
template <size_t... I>
void MainGameManager::DescribeStats(engine::ClassBuilder<MainGameManager>& b, std::index_sequence<I...>) {
    (b.Op<&MainGameManager::LoadStats<static_cast<int32_t>(I)>>(std::string(Roster()[I].hangarStatsOp)), ...);
}

// The description is built on the first call and kept in a static, so the returned reference stays
// valid and later calls cost nothing more. The strings are the names scene data refers to:
// renaming a C++ member is harmless, while changing its string cuts the tie to existing scenes.
const engine::ClassInfo& MainGameManager::Describe() {
    static const engine::ClassInfo info = [] {
        engine::ClassBuilder<M> b("MainGameManager");
        b.Field<&M::decorationText>("decorationText")
            .Field<&M::mig21lockImage>("mig21lockImage")
            .Field<&M::f4LockImage>("f4LockImage")
            .Field<&M::f5LockImage>("f5LockImage")
            .Field<&M::f16LockImage>("f16LockImage")
            .Field<&M::su27LockImage>("su27LockImage")
            .Field<&M::hariLockImage>("hariLockImage")
            .Field<&M::mirageLockImage>("mirageLockImage")
            .Field<&M::t50LockImage>("t50LockImage")
            .Field<&M::su35LockImage>("su35LockImage")
            .Field<&M::f18LockImage>("f18LockImage")
            .Field<&M::rafalLockImage>("rafalLockImage")
            .Field<&M::fa50LockImage>("fa50LockImage")
            .Field<&M::f15LockImage>("f15LockImage")
            .Field<&M::typnLockImage>("typnLockImage")
            .Field<&M::a10LockImage>("a10LockImage")
            .Field<&M::f35LockImage>("f35LockImage")
            .Field<&M::togglef86>("togglef86")
            .Field<&M::toggleMig21>("toggleMig21")
            .Field<&M::toggleF4>("toggleF4")
            .Field<&M::toggleF5>("toggleF5")
            .Field<&M::toggleF16>("toggleF16")
            .Field<&M::toggleSu27>("toggleSu27")
            .Field<&M::toggleHari>("toggleHari")
            .Field<&M::toggleMirage>("toggleMirage")
            .Field<&M::togglet50>("togglet50")
            .Field<&M::togglesu35>("togglesu35")
            .Field<&M::togglef18>("togglef18")
            .Field<&M::togglerafal>("togglerafal")
            .Field<&M::togglefa50>("togglefa50")
            .Field<&M::togglef15>("togglef15")
            .Field<&M::toggletypn>("toggletypn")
            .Field<&M::togglea10>("togglea10")
            .Field<&M::togglef35>("togglef35")
            .Field<&M::f86>("f86")
            .Field<&M::mig21>("mig21")
            .Field<&M::f4>("f4")
            .Field<&M::f5>("f5")
            .Field<&M::f16>("f16")
            .Field<&M::su27>("su27")
            .Field<&M::hari>("hari")
            .Field<&M::mirage>("mirage")
            .Field<&M::t50>("t50")
            .Field<&M::su35>("su35")
            .Field<&M::f18>("f18")
            .Field<&M::rafal>("rafal")
            .Field<&M::fa50>("fa50")
            .Field<&M::f15>("f15")
            .Field<&M::typn>("typn")
            .Field<&M::a10>("a10")
            .Field<&M::f35>("f35")
            .Field<&M::f86slider>("f86slider")
            .Field<&M::f86lv>("f86lv")
            .Field<&M::f86spd>("f86spd")
            .Field<&M::f86hp>("f86hp")
            .Field<&M::mig21slider>("mig21slider")
            .Field<&M::mig21lv>("mig21lv")
            .Field<&M::mig21spd>("mig21spd")
            .Field<&M::mig21hp>("mig21hp")
            .Field<&M::f4slider>("f4slider")
            .Field<&M::f4lv>("f4lv")
            .Field<&M::f4spd>("f4spd")
            .Field<&M::f4hp>("f4hp")
            .Field<&M::f5slider>("f5slider")
            .Field<&M::f5lv>("f5lv")
            .Field<&M::f5spd>("f5spd")
            .Field<&M::f5hp>("f5hp")
            .Field<&M::f16slider>("f16slider")
            .Field<&M::f16lv>("f16lv")
            .Field<&M::f16spd>("f16spd")
            .Field<&M::f16hp>("f16hp")
            .Field<&M::su27slider>("su27slider")
            .Field<&M::su27lv>("su27lv")
            .Field<&M::su27spd>("su27spd")
            .Field<&M::su27hp>("su27hp")
            .Field<&M::harislider>("harislider")
            .Field<&M::harilv>("harilv")
            .Field<&M::harispd>("harispd")
            .Field<&M::harihp>("harihp")
            .Field<&M::mirageslider>("mirageslider")
            .Field<&M::miragelv>("miragelv")
            .Field<&M::miragespd>("miragespd")
            .Field<&M::miragehp>("miragehp")
            .Field<&M::t50slider>("t50slider")
            .Field<&M::t50lv>("t50lv")
            .Field<&M::t50spd>("t50spd")
            .Field<&M::t50hp>("t50hp")
            .Field<&M::su35slider>("su35slider")
            .Field<&M::su35lv>("su35lv")
            .Field<&M::su35spd>("su35spd")
            .Field<&M::su35hp>("su35hp")
            .Field<&M::f18slider>("f18slider")
            .Field<&M::f18lv>("f18lv")
            .Field<&M::f18spd>("f18spd")
            .Field<&M::f18hp>("f18hp")
            .Field<&M::rafalslider>("rafalslider")
            .Field<&M::rafallv>("rafallv")
            .Field<&M::rafalspd>("rafalspd")
            .Field<&M::rafalhp>("rafalhp")
            .Field<&M::fa50slider>("fa50slider")
            .Field<&M::fa50lv>("fa50lv")
            .Field<&M::fa50spd>("fa50spd")
            .Field<&M::fa50hp>("fa50hp")
            .Field<&M::f15slider>("f15slider")
            .Field<&M::f15lv>("f15lv")
            .Field<&M::f15spd>("f15spd")
            .Field<&M::f15hp>("f15hp")
            .Field<&M::typnslider>("typnslider")
            .Field<&M::typnlv>("typnlv")
            .Field<&M::typnspd>("typnspd")
            .Field<&M::typnhp>("typnhp")
            .Field<&M::a10slider>("a10slider")
            .Field<&M::a10lv>("a10lv")
            .Field<&M::a10spd>("a10spd")
            .Field<&M::a10hp>("a10hp")
            .Field<&M::f35slider>("f35slider")
            .Field<&M::f35lv>("f35lv")
            .Field<&M::f35spd>("f35spd")
            .Field<&M::f35hp>("f35hp")
            .Field<&M::stageLevelText>("stageLevelText")
            .Field<&M::scrollbar>("scrollbar");
        // Every row's name leads to the same function; which aircraft is meant comes only from the
        // argument passed with the call.
        for (const RosterRow& row : Roster()) b.Op<&M::SelectAircraft>(std::string(row.hangarPickOp));
        b.Op<&M::GameScene>("GameScene").Op<&M::StageLevelReset>("StageLevelReset");
        DescribeStats(b, std::make_index_sequence<kRosterSize>());
        return b.Build();
    }();
    return info;
}

}  // namespace game
