/*
 * Opens and closes the help panel through an animator flag and adds to a saved count. Start must
 * run before the panel handlers have an effect, because it finds the animator they use; AddGold
 * needs only the store.
 */
#include "game/screens/UIControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "game/progress/Roster.h"
#include "game/progress/SavedCount.h"

namespace game {

namespace {
constexpr std::string_view kPanelPath = "Canvas/manualPanel";
// The space and the 0 are part of the flag's name, which has to match the animator's data exactly.
constexpr std::string_view kPanelFlag = "manualDown 0";
}  // namespace

void UIControl::Start() {
    engine::GameObject* panel = world().FindByPath(kPanelPath);
    // A missing panel or animator leaves the reference empty, and both handlers test it on each
    // call.
    panelanim = panel ? panel->GetComponent<engine::Animator>() : nullptr;
}

void UIControl::ManualDown() {
    if (engine::Animator* a = panelanim.get()) a->SetBool(kPanelFlag, true);
}

void UIControl::ManualUp() {
    if (engine::Animator* a = panelanim.get()) a->SetBool(kPanelFlag, false);
}

void UIControl::AddGold(int32_t addCount) {
    AddToSavedInt(world().store(), kKeyDecoration, addCount);
}

const engine::ClassInfo& UIControl::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<UIControl>("UIControl")
                                              .Op<&UIControl::ManualDown>("ManualDown")
                                              .Op<&UIControl::ManualUp>("ManualUp")
                                              .Op<&UIControl::AddGold>("AddGold")
                                              .Build();
    return info;
}

}  // namespace game
