#pragma once
// The hangar's milestones, beside MainGameManager (which it leaves alone): every unlocked aircraft's
// card shows its saved statistics, a newly unlocked aircraft is announced and its card marked "new"
// until it is picked, and a tap on a locked card says what it needs. Redrawn from the saved
// progress store every frame, like the rest of the hangar.
//
// Cards: `cards` holds the seventeen card objects in roster order (template ui/aircraft_row). On
// each, it reads and writes these children: "Name" (Text, the aircraft's name), "Toggle/Stats/Lv",
// "Toggle/Stats/Spd", "Toggle/Stats/Hp" (Text) and "Toggle/Stats/Level" (Slider), "NewBadge" (shown
// while the aircraft is new) and "Lock/Ask" (a Button: the tap on a locked card).
//
// Saved keys (ints): "hangarUnlocked", how many roster rows were unlocked when the hangar last
// looked (absent: it takes the present count, so progress from before it existed is no news);
// "hangarNewJets", a bit per roster index unlocked since then and not yet picked.
//
// Texts: `newJetText` (one aircraft unlocked at once), `newJetsText` (several) and `needText`, with
// "{name}" (the aircraft's card name; several joined by ", "), "{need}" (decorations to unlock) and
// "{more}" (decorations still missing) replaced; shown in `noticeText`, whose object `notice` is shown for
// `noticeTime` seconds.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class HangarMilestones : public engine::Component {
    ENGINE_COMPONENT(HangarMilestones)
  public:
    std::vector<engine::ObjectRef> cards;  // roster order
    engine::ObjectRef notice;
    engine::ComponentRef<engine::Text> noticeText;
    float noticeTime = 3;
    std::string newJetText = "NEW JET UNLOCKED: {name}";
    std::string newJetsText = "NEW JETS UNLOCKED: {name}";
    std::string needText = "{name} unlocks at {need} decorations: {more} to go";
    engine::ClipRef newJetSound;

    void Start() override;
    void Update() override;

    // Shows what the locked aircraft at `index` needs (bound to each locked card's tap).
    void AskLocked(int32_t index);
    // The notice's text as shown last ("" before any).
    const std::string& lastNotice() const { return lastNotice_; }

    static constexpr const char* kKeyUnlocked = "hangarUnlocked";
    static constexpr const char* kKeyNewJets = "hangarNewJets";

  private:
    static int32_t UnlockedCount(int32_t decorations);
    void ShowStats(int32_t index);
    void ShowNotice(std::string text);
    std::string CardName(int32_t index) const;
    engine::Routine HideNoticeLater(float seconds);

    std::string lastNotice_;
    uint32_t noticeSerial_ = 0;  // which notice the pending hide belongs to
};

}  // namespace game
