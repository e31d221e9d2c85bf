/*
 * Announces newly unlocked aircraft in the hangar and keeps the cards' badges and statistics
 * current. Update compares the number of rows unlocked by the saved decorations with the number it
 * last saved; the difference becomes a notice and a set of bits, one per row, that drive the
 * badges. Taps on a locked card go through AskLocked to the same notice. ShowNotice and
 * HideNoticeLater share a serial number, so only the latest notice's timer hides it.
 */
#include "game/screens/HangarMilestones.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/progress/Roster.h"

namespace game {
namespace {

constexpr float kSpeedShownFactor = 100;  // speeds are saved as small factors and shown × 100

// Walks down from the card one name at a time and returns nullptr as soon as a name is not found.
// For "Lock/Ask" the first pass looks for "Lock" and sets from to 5, and the second finds "Ask"
// and stops because no slash is left.
engine::GameObject* Child(const engine::ObjectRef& card, std::string_view path) {
    engine::GameObject* o = card.get();
    if (!o) return nullptr;
    engine::Transform* t = &o->transform();
    size_t from = 0;
    while (t && from <= path.size()) {
        const size_t slash = path.find('/', from);
        const std::string_view name =
            path.substr(from, slash == std::string_view::npos ? path.npos : slash - from);
        engine::Transform* next = nullptr;
        // The loop does not stop at a match, so among children of the same name the last one is
        // taken.
        for (engine::Transform* c : t->children())
            if (c->gameObject().name() == name) next = c;
        t = next;
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    return t ? &t->gameObject() : nullptr;
}

// Accepts nullptr, so the result of Child can be passed straight in and a card without that label
// is skipped.
void SetLabel(engine::GameObject* o, std::string_view text) {
    if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) t->SetText(text);
}

// The search goes on behind the inserted text, so a replacement that itself contains the
// placeholder is not replaced again. The placeholder must not be empty, since an empty one is
// found at every position.
void Replace(std::string& s, std::string_view what, std::string_view with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

}  // namespace

const engine::ClassInfo& HangarMilestones::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<HangarMilestones>("HangarMilestones")
                                              .Field<&HangarMilestones::cards>("cards")
                                              .Field<&HangarMilestones::notice>("notice")
                                              .Field<&HangarMilestones::noticeText>("noticeText")
                                              .Field<&HangarMilestones::noticeTime>("noticeTime")
                                              .Field<&HangarMilestones::newJetText>("newJetText")
                                              .Field<&HangarMilestones::newJetsText>("newJetsText")
                                              .Field<&HangarMilestones::needText>("needText")
                                              .Field<&HangarMilestones::newJetSound>("newJetSound")
                                              .Op<&HangarMilestones::AskLocked>("AskLocked")
                                              .Op<&HangarMilestones::HideNoticeLater>("HideNoticeLater")
                                              .Build();
    return info;
}

// With 250 decorations the thresholds 0, 30, 100 and 200 are met and 300 is not, so the result is
// 4: rows 0 to 3.
int32_t HangarMilestones::UnlockedCount(int32_t decorations) {
    // The thresholds grow with the index, so the unlocked rows are always the first ones.
    int32_t n = 0;
    while (n < kRosterSize && decorations >= Roster()[static_cast<size_t>(n)].unlockDecorations) ++n;
    return n;
}

void HangarMilestones::Start() {
    if (engine::GameObject* n = notice.get()) n->SetActive(false);
    for (size_t i = 0; i < cards.size() && i < static_cast<size_t>(kRosterSize); ++i) {
        engine::GameObject* ask = Child(cards[i], "Lock/Ask");
        auto* button = ask ? ask->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        // A jet that is never locked keeps its (clear) lock, but a tap on its card must reach the toggle.
        if (Roster()[i].unlockDecorations <= 0) {
            ask->SetActive(false);
            continue;
        }
        // The listener holds a reference and not a bare this, and checks it on each tap, because
        // the button may outlast this component.
        engine::ComponentRef<HangarMilestones> self(this);
        const auto index = static_cast<int32_t>(i);
        button->AddListener([self, index] {
            if (HangarMilestones* m = self.get()) m->AskLocked(index);
        });
    }
}

void HangarMilestones::Update() {
    engine::Store& store = world().store();
    const int32_t unlocked = UnlockedCount(store.GetInt(kKeyDecoration, 0));
    // The default -1 tells "never looked" apart from a saved count of 0.
    const int32_t seen = store.GetInt(kKeyUnlocked, -1);
    int32_t fresh = store.GetInt(kKeyNewJets, 0);
    // Also catches a count that has dropped. Saving the lower number lets the same aircraft be
    // announced again when they are earned again.
    if (seen < 0 || unlocked < seen) {
        store.SetInt(kKeyUnlocked, unlocked);  // no news: the first look, or progress cleared
    } else if (unlocked > seen) {
        // Bit i stands for row i, and seventeen rows fit in the 32-bit integer. Going from 2
        // unlocked to 4 sets bits 2 and 3, which adds 12.
        for (int32_t i = seen; i < unlocked; ++i) fresh |= 1 << i;
        // Saved at once, so the next frame finds both counts equal and the notice appears a single
        // time.
        store.SetInt(kKeyUnlocked, unlocked);
        std::string names;
        for (int32_t i = seen; i < unlocked; ++i) names += (i > seen ? ", " : "") + CardName(i);
        std::string text = unlocked - seen > 1 ? newJetsText : newJetText;
        Replace(text, "{name}", names);
        ShowNotice(std::move(text));
        if (newJetSound)
            if (auto* source = gameObject().GetComponent<engine::AudioSource>())
                source->PlayOneShot(newJetSound);
    }
    // Picking a new aircraft is seeing it.
    const int32_t selected = store.GetInt(kKeyPlayerSelect, 0);
    // The range check keeps the shift valid, since the saved selection may hold any integer.
    if (selected >= 0 && selected < kRosterSize) fresh &= ~(1 << selected);
    // This runs every frame, so the store is written only when a bit has changed.
    if (fresh != store.GetInt(kKeyNewJets, 0)) store.SetInt(kKeyNewJets, fresh);

    for (size_t i = 0; i < cards.size() && i < static_cast<size_t>(kRosterSize); ++i) {
        const auto index = static_cast<int32_t>(i);
        if (engine::GameObject* badge = Child(cards[i], "NewBadge")) {
            // The first condition hides the badge of a row that is locked again while its bit is
            // still set.
            const bool on = index < unlocked && (fresh & (1 << index)) != 0;
            if (badge->activeSelf() != on) badge->SetActive(on);
        }
        if (index < unlocked) ShowStats(index);
    }
}

// Update calls this each frame for unlocked rows, so a status change in the store shows without
// further notice. The index must lie within cards, which is subscripted before anything is
// checked; Update's loop ensures that.
void HangarMilestones::ShowStats(int32_t index) {
    const RosterRow* row = RosterRowFor(index);
    const engine::ObjectRef& card = cards[static_cast<size_t>(index)];
    if (!row || !card) return;
    const engine::Store& store = world().store();
    const int32_t level = store.GetInt(row->lvKey, kHangarDefaultLevel);
    SetLabel(Child(card, "Toggle/Stats/Lv"), engine::NumberText(level));
    SetLabel(Child(card, "Toggle/Stats/Hp"), engine::NumberText(store.GetFloat(row->hpKey, row->hangarHp)));
    // A saved or default speed of 0.07 is shown as about 7.
    SetLabel(Child(card, "Toggle/Stats/Spd"),
             engine::NumberText(store.GetFloat(row->spdKey, row->hangarSpd) * kSpeedShownFactor));
    if (engine::GameObject* bar = Child(card, "Toggle/Stats/Level"))
        if (auto* slider = bar->GetComponent<engine::Slider>()) slider->SetValue(static_cast<float>(level));
}

// For row 3, which needs 200, a player with 130 decorations gets 200 for {need} and 70 for {more}.
void HangarMilestones::AskLocked(int32_t index) {
    const RosterRow* row = RosterRowFor(index);
    if (!row) return;
    const int32_t have = world().store().GetInt(kKeyDecoration, 0);
    const int32_t need = row->unlockDecorations;
    if (have >= need) return;  // unlocked meanwhile: its card is a toggle again
    std::string text = needText;
    Replace(text, "{name}", CardName(index));
    Replace(text, "{need}", engine::NumberText(need).view());
    Replace(text, "{more}", engine::NumberText(need - have).view());
    ShowNotice(std::move(text));
}

// Prefers the name written on the card, so notices match what the player sees. Without a usable
// label it falls back to the roster's name, and outside the roster to an empty string.
std::string HangarMilestones::CardName(int32_t index) const {
    if (index >= 0 && static_cast<size_t>(index) < cards.size())
        if (engine::GameObject* name = Child(cards[static_cast<size_t>(index)], "Name"))
            if (auto* t = name->GetComponent<engine::Text>(); t && !t->text.empty()) return t->text;
    const RosterRow* row = RosterRowFor(index);
    return row ? std::string(row->aircraft) : std::string();
}

void HangarMilestones::ShowNotice(std::string text) {
    lastNotice_ = text;
    if (engine::Text* t = noticeText.get()) t->SetText(lastNotice_);
    if (engine::GameObject* n = notice.get(); n && !n->activeSelf()) n->SetActive(true);
    // Must be raised before the routine starts, so that the new routine takes the new number and
    // those still waiting hold an older one.
    ++noticeSerial_;
    StartRoutine(HideNoticeLater(noticeTime), "HideNoticeLater");
}

// Suppose noticeTime is 3 and a second notice comes 2 seconds after the first. The first routine
// wakes at 3, finds a different serial and ends; the second hides the notice at 5, so each text
// gets its full time.
engine::Routine HangarMilestones::HideNoticeLater(float seconds) {
    const uint32_t serial = noticeSerial_;
    co_await engine::WaitSeconds{seconds};
    if (serial != noticeSerial_) co_return;  // a later notice took over
    if (engine::GameObject* n = notice.get()) n->SetActive(false);
}

}  // namespace game
