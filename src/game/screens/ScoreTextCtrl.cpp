/*
 * Spawns a floating number for a score by labelling the template first and copying it afterwards.
 * The order matters: the copy takes its text from the template, so setting the text after
 * Instantiate would show the previous number.
 */
#include "game/screens/ScoreTextCtrl.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace game {

engine::ComponentRef<ScoreTextCtrl> ScoreTextCtrl::instance;

const engine::ClassInfo& ScoreTextCtrl::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<ScoreTextCtrl>("ScoreTextCtrl")
                                              .Field<&ScoreTextCtrl::textObj>("textObj")
                                              .Build();
    return info;
}

void ScoreTextCtrl::Awake() {
    if (!instance) instance = this;
}

void ScoreTextCtrl::ScoreTextPosition(int32_t score, engine::Vec3 pos) {
    engine::GameObject* proto = textObj.prototype();
    if (!textObj || !proto) return;
    // The label is looked up again on each call, so a changed template never leaves a stale
    // pointer in use.
    scoreText = proto->GetComponentInChildren<engine::Text>();
    if (scoreText) scoreText->SetText(engine::NumberText(score));
    world().Instantiate(textObj, pos, engine::Vec3{0, 0, 0});
}

}  // namespace game
