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
constexpr float kSpeedShownFactor = 100;

using M = MainGameManager;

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

int32_t MainGameManager::UnlockThreshold(int32_t index) {
    const RosterRow* row = RosterRowFor(index);
    return row ? row->unlockDecorations : 0;
}

void MainGameManager::Start() {
    engine::Store& store = world().store();
    ShowDecorations(store.GetInt(kKeyDecoration, 0));
    if (engine::Scrollbar* s = scrollbar.get()) s->SetValue(store.GetFloat(kKeyScrollbar, 1));
    ShowUnlocks(store.GetInt(kKeyDecoration, 0));
    const int32_t selected = store.GetInt(kKeyPlayerSelect, 0);
    if (RosterRowFor(selected)) SetActive(pictures[static_cast<size_t>(selected)], true);
}

void MainGameManager::Update() {
    engine::Store& store = world().store();
    if (engine::Scrollbar* s = scrollbar.get()) store.SetFloat(kKeyScrollbar, s->value());
    engine::Log::Debug(engine::NumberText(store.GetInt(kKeyPlayerSelect, 0)).view());

    // Nothing below writes the store, so one read of the count serves every step of this frame.
    const int32_t decorations = store.GetInt(kKeyDecoration, 0);
    ShowDecorations(decorations);
    for (size_t i = 1; i < toggles.size(); ++i) SetActive(toggles[i], false);
    ShowUnlocks(decorations);

    const int32_t selected = store.GetInt(kKeyPlayerSelect, 0);
    if (RosterRowFor(selected)) {
        const size_t s = static_cast<size_t>(selected);
        if (engine::Toggle* t = toggles[s].get()) t->SetIsOn(true);
        for (size_t i = 0; i < pictures.size(); ++i) SetActive(pictures[i], i == s);
        ShowStats(selected);
    }

    if (engine::Text* t = stageLevelText.get()) {
        const engine::NumberText stage(SaturatingAdd(store.GetInt(kKeyStageLevel, 0), 1));
        engine::AssignConcat(t->text, {kStageLabel, stage.view()});
    }
}

void MainGameManager::ShowDecorations(int32_t decorations) {
    if (engine::Text* t = decorationText.get())
        engine::AssignConcat(t->text, {kDecorationLabel, engine::NumberText(decorations).view()});
}

void MainGameManager::ShowUnlocks(int32_t decorations) {
    for (int32_t i = 1; i < kRosterSize; ++i) {
        if (decorations < UnlockThreshold(i)) continue;
        SetActive(lockImages[static_cast<size_t>(i)], false);
        SetActive(toggles[static_cast<size_t>(i)], true);
    }
}

void MainGameManager::ShowStats(int32_t index) {
    const RosterRow* row = RosterRowFor(index);
    if (!row) return;
    const size_t i = static_cast<size_t>(index);
    engine::Store& store = world().store();
    ShowText(levelTexts[i], engine::NumberText(store.GetInt(row->lvKey, kHangarDefaultLevel)));
    ShowText(healthTexts[i], engine::NumberText(store.GetFloat(row->hpKey, row->hangarHp)));
    ShowText(speedTexts[i],
             engine::NumberText(store.GetFloat(row->spdKey, row->hangarSpd) * kSpeedShownFactor));
    if (engine::Slider* s = levelBars[i].get())
        s->SetValue(static_cast<float>(store.GetInt(row->lvKey, kHangarDefaultLevel)));
}

void MainGameManager::SelectAircraft(int32_t index) {
    world().store().SetInt(kKeyPlayerSelect, index);
}

void MainGameManager::GameScene() {
    world().LoadScene("game");
}

void MainGameManager::StageLevelReset() {
    world().store().SetInt(kKeyStageLevel, 0);
}

template <size_t... I>
void MainGameManager::DescribeStats(engine::ClassBuilder<MainGameManager>& b, std::index_sequence<I...>) {
    (b.Op<&MainGameManager::LoadStats<static_cast<int32_t>(I)>>(std::string(Roster()[I].hangarStatsOp)), ...);
}

const engine::ClassInfo& MainGameManager::Describe() {
    static const engine::ClassInfo info = [] {
        engine::ClassBuilder<M> b("MainGameManager");
        b.Field<&M::decorationText>("decorationText")
            .Fields<&M::lockImages>([](size_t i) { return std::string(Roster()[i].hangar.lockImage); })
            .Fields<&M::toggles>([](size_t i) { return std::string(Roster()[i].hangar.toggle); })
            .Fields<&M::pictures>([](size_t i) { return Roster()[i].hangar.picture; })
            .Fields<&M::levelBars>([](size_t i) { return Roster()[i].hangar.slider; })
            .Fields<&M::levelTexts>([](size_t i) { return Roster()[i].hangar.level; })
            .Fields<&M::speedTexts>([](size_t i) { return Roster()[i].hangar.speed; })
            .Fields<&M::healthTexts>([](size_t i) { return Roster()[i].hangar.health; })
            .Field<&M::stageLevelText>("stageLevelText")
            .Field<&M::scrollbar>("scrollbar");
        for (const RosterRow& row : Roster()) b.Op<&M::SelectAircraft>(std::string(row.hangarPickOp));
        b.Op<&M::GameScene>("GameScene").Op<&M::StageLevelReset>("StageLevelReset");
        DescribeStats(b, std::make_index_sequence<kRosterSize>());
        return b.Build();
    }();
    return info;
}

}  // namespace game
