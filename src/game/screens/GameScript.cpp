/*
 * Settles a finished run against the saved totals and shows the outcome. Start reads the store,
 * updates the best score and the decorations, and keeps the figures in its fields. Later label
 * writes use those fields and not the store, so a change of language or a cleared store leaves the
 * numbers on screen as they were. Update watches for both the language change and the clear key.
 */
#include "game/screens/GameScript.h"

#include "engine/core/Format.h"
#include "engine/core/Notices.h"
#include "engine/core/ProgressKeeper.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "engine/ui/Strings.h"
#include "game/progress/Roster.h"
#include "game/progress/SavedCount.h"

namespace game {

namespace {
// Label literals, spacing exact: best score, score, decorations, earned. These are the Korean
// texts; the strings file has them under results.* with their English beside.
constexpr std::string_view kBestScoreLabel = "베스트 점수 : ";
constexpr std::string_view kScoreLabel = "점수 : ";
constexpr std::string_view kDecorationLabel = "훈장  ";
constexpr std::string_view kEarnedLabel = " 획득   +";

// A literal in the language now chosen (the literal itself without a strings file).
std::string_view Say(const engine::World& world, const char* key, std::string_view korean) {
    // Falls back to the Korean literal both without a strings service and when the service lacks
    // the key.
    const auto* strings = world.GetService<engine::Strings>();
    return strings && strings->Has(key) ? strings->Get(key) : korean;
}
constexpr int32_t kPointsPerDecoration = 100;

// A label that is not set is skipped, so a scene may leave it out.
void Show(const engine::ComponentRef<engine::Text>& label, std::string_view literal, int32_t value) {
    if (engine::Text* t = label.get())
        engine::AssignConcat(t->text, {literal, engine::NumberText(value).view()});
}
}  // namespace

int32_t GameScript::DecorationsFor(int32_t s) {
    // 99 gives 0, 100 gives 1 and 250 gives 2. The test matters for negative scores: plain
    // division would turn -250 into -2 and take decorations away.
    return s >= kPointsPerDecoration ? s / kPointsPerDecoration : 0;
}

void GameScript::Start() {
    engine::Store& store = world().store();
    bestScore = store.GetInt(kKeyBestScore, 0);
    score = store.GetInt(kKeyScore, 0);
    const std::string_view bestLabel = Say(world(), "results.bestScore", kBestScoreLabel);
    Show(bestScoreText, bestLabel, bestScore);
    Show(scoreText, Say(world(), "results.score", kScoreLabel), store.GetInt(kKeyScore, 0));
    // An equal score writes nothing. With no best saved the comparison is against 0, so a negative
    // first run does not become the best.
    if (score > bestScore) {
        bestScore = score;
        store.SetInt(kKeyBestScore, bestScore);
        Show(bestScoreText, bestLabel, store.GetInt(kKeyBestScore, 0));
    }
    decorationScore = DecorationsFor(score);
    // Must come before the total is read back below. With 40 saved and a score of 250, it stores
    // 42.
    AddToSavedInt(store, kKeyDecoration, decorationScore);
    allDecoration = store.GetInt(kKeyDecoration, 0);
    WriteDecorations();
    const auto* strings = world().GetService<engine::Strings>();
    // Remembers which language the labels were written in, so the first Update does not write them
    // again.
    language_ = strings ? strings->generation() : 0;
}

// Shared by Start and Relabel. For a total of 42 and a gain of 2 the Korean text reads "훈장  42 획득
// +2".
void GameScript::WriteDecorations() {
    if (engine::Text* t = decorationText.get()) {
        const engine::NumberText total(allDecoration), gain(decorationScore);
        engine::AssignConcat(t->text, {Say(world(), "results.decorations", kDecorationLabel), total.view(),
                                       Say(world(), "results.earned", kEarnedLabel), gain.view()});
    }
}

// A change of language while the results show: the same figures as Start wrote, in the new
// language (a clear of the store since then changes nothing on screen).
void GameScript::Relabel() {
    Show(bestScoreText, Say(world(), "results.bestScore", kBestScoreLabel), bestScore);
    Show(scoreText, Say(world(), "results.score", kScoreLabel), score);
    WriteDecorations();
}

void GameScript::Update() {
    if (const auto* strings = world().GetService<engine::Strings>();
        strings && strings->generation() != language_) {
        language_ = strings->generation();
        Relabel();
    }
    const bool held = world().input().KeyHeld(engine::Key::D);
    // True only in the first frame of a press. The keeper has to get the store here, before
    // DeleteAll below empties it; on later frames of the same press it would be handed progress
    // that is already cleared.
    if (held && !clearing_) {
        if (auto* keeper = world().GetService<engine::ProgressKeeper>())
            keeper->KeepBeforeClear(world().store());
        if (auto* notices = world().GetService<engine::Notices>())
            notices->Post({"notice.progressCleared"}, 10);
    }
    // Set after the test above, which needs the previous frame's value. Releasing the key resets
    // it, so the next press is kept and announced anew.
    clearing_ = held;
    // Repeats while the key is down, so values saved in between are removed as well.
    if (held) world().store().DeleteAll();
}

void GameScript::HomeMove() {
    world().LoadScene("main");
}
void GameScript::ReStart() {
    world().LoadScene("game");
}
void GameScript::RankStart() {
    world().LoadScene("Rank");
}

// The private clearing_ and language_ are not listed; Start sets language_, and Update keeps both
// current.
const engine::ClassInfo& GameScript::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<GameScript>("GameScript")
                                              .Field<&GameScript::bestScoreText>("bestScoreText")
                                              .Field<&GameScript::scoreText>("scoreText")
                                              .Field<&GameScript::decorationText>("decorationText")
                                              .Field<&GameScript::bestScore>("bestScore")
                                              .Field<&GameScript::score>("score")
                                              .Field<&GameScript::decorationScore>("decorationScore")
                                              .Field<&GameScript::allDecoration>("allDecoration")
                                              .Op<&GameScript::HomeMove>("HomeMove")
                                              .Op<&GameScript::ReStart>("ReStart")
                                              .Op<&GameScript::RankStart>("RankStart")
                                              .Build();
    return info;
}

}  // namespace game
