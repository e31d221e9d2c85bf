#include "game/screens/SavingNotice.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"

namespace game {

const engine::ClassInfo& SavingNotice::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<SavingNotice>("SavingNotice").Build();
    return info;
}

void SavingNotice::Start() {
    Refresh();
}

void SavingNotice::Update() {
    if (++frames_ % kEveryFrames == 0) Refresh();
}

void SavingNotice::Refresh() {
    engine::Text* text = gameObject().GetComponent<engine::Text>();
    if (!text) return;
    // The problem reads as a sentence of its own ("the saved progress at … cannot be saved: …;
    // this session's progress is not being saved").
    std::string shown = world().store().SavingProblem();
    if (!shown.empty()) {
        if (shown[0] >= 'a' && shown[0] <= 'z') shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
        shown += '.';
    }
    if (text->text != shown) text->SetText(shown);
}

}  // namespace game
