// The strings file: both languages for every key, clear errors for a broken one, every label key
// of the shipped scenes known, and a change of language rewriting the labels at once.
#include <gtest/gtest.h>

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"
#include "platform/headless/HeadlessGame.h"

namespace {

using engine::Strings;

// The environment variable wins over the path built into the test, even when it is set but empty.
std::string DataRoot() {
    return std::getenv("SORTIE_DATA") ? std::getenv("SORTIE_DATA") : SORTIE_TEST_DATA;
}

// The position in each error is that of the offending part: column 4 is where the value of "a"
// starts, and a key given twice is reported at its second place, 2:1.
TEST(Strings, ABrokenFileNamesTheLineAndTheKey) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"a: {ko: 가, en: A", "s.yaml:1:1: bad YAML: end of map flow not found"},
        {"- a", "s.yaml:1:1: expected a map of texts by key"},
        {"a: text", "s.yaml:1:4: a: expected {ko: TEXT, en: TEXT}"},
        {"a: {ko: 가}", "s.yaml:1:4: a: no en text"},
        {"a: {ko: 가, en: A, fr: B}", "s.yaml:1:4: a: only ko and en are known"},
        {"a: {ko: 가, en: A}\na: {ko: 나, en: B}", "s.yaml:2:1: a: given twice"},
    };
    for (const Case& c : cases) {
        try {
            Strings::Parse(c.text, "s.yaml");
            // Reached only if Parse did not throw; without it a broken text that was accepted
            // would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const engine::DataError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    Strings s = Strings::Parse("a: {ko: 가, en: A}", "s.yaml");
    EXPECT_EQ(s.Get("a"), "가");  // the game's own language until one is chosen
    // Only growth is checked, not the step, so the counter may rise by more than one for a change.
    const uint32_t before = s.generation();
    s.SetLanguage(Strings::Language::English);
    EXPECT_EQ(s.Get("a"), "A");
    EXPECT_GT(s.generation(), before);
    // An unknown key comes back as its own text instead of an error or an empty label.
    EXPECT_EQ(s.Get("missing"), "missing");

    // The language part must match as a whole: "kok" begins with "ko" but is another language, so
    // it gets English, as does an empty locale.
    for (auto [locale, language] : {std::pair{"ko", Strings::Language::Korean},
                                    {"ko_KR", Strings::Language::Korean},
                                    {"ko-KR", Strings::Language::Korean},
                                    {"en", Strings::Language::English},
                                    {"kok", Strings::Language::English},
                                    {"", Strings::Language::English}})
        EXPECT_EQ(Strings::ForLocale(locale), language) << locale;
}

TEST(Strings, EveryLabelKeyOfTheShippedScenesIsKnownAndALanguageChangeShowsAtOnce) {
    const Strings shipped = Strings::Load(DataRoot() + "/strings.yaml");
    EXPECT_GT(shipped.size(), 0u);
    for (const char* scene : {"main", "game", "GameOver", "Rank"}) {
        SCOPED_TRACE(scene);
        platform::HeadlessGame::Options o;
        o.dataRoots = {DataRoot()};
        o.registerClasses = game::RegisterGameClasses;
        // A new game for each scene, so that the English chosen in one pass does not carry over
        // into the next.
        platform::HeadlessGame g(o);
        g.LoadScene(scene);
        g.Step(1);
        g.world().ForEachComponent([&](engine::Component& c) {
            auto* t = dynamic_cast<engine::Text*>(&c);
            // Labels without a key are skipped. The check uses Has, because Get answers an unknown
            // key with the key itself and would hide a missing one.
            if (t && !t->key.empty()) {
                EXPECT_TRUE(shipped.Has(t->key)) << t->gameObject().name() << ": " << t->key;
            }
        });
        if (std::string(scene) == "GameOver") {
            // The results' own labels: the rules' Korean ones, and English for an English screen.
            const auto text = [&](const char* path) {
                return g.world().FindByPath(path)->GetComponent<engine::Text>()->text;
            };
            EXPECT_EQ(text("Canvas/Report/ScoreText"), "점수 : 0");
            // Here the scene is loaded again after the switch, so this covers results first
            // written in English; the last test covers a switch while they show.
            g.world().GetService<Strings>()->SetLanguage(Strings::Language::English);
            g.LoadScene("GameOver");
            g.Step(1);
            EXPECT_EQ(text("Canvas/Report/ScoreText"), "SCORE : 0");
            EXPECT_EQ(text("Canvas/Report/BestScoreText"), "BEST SCORE : 0");
        }
        if (std::string(scene) != "main") continue;
        // The pointer is kept across the switch and the scene is not reloaded, so the same label
        // has to be rewritten within one frame.
        engine::Text* title = g.world().FindByPath("Canvas/TopBar/Title")->GetComponent<engine::Text>();
        EXPECT_EQ(title->text, "격납고");
        g.world().GetService<Strings>()->SetLanguage(Strings::Language::English);
        g.Step(1);
        EXPECT_EQ(title->text, "HANGAR");
        // The F86 is never locked: its card's lock caption stays empty in every language.
        EXPECT_EQ(g.world()
                      .FindByPath("Canvas/Viewport/List/Card0/Lock/Caption")
                      ->GetComponent<engine::Text>()
                      ->text,
                  "");
    }
}

TEST(Strings, PlaceholdersAreFilledWithTheirValuesAsTheyStand) {
    // The value of "path" itself contains {where} and printf marks, to show that inserted text is
    // neither filled again nor taken as a format.
    const Strings::Values values = {{"path", "/home/a {where} %s %n"}, {"where", "s.yaml:3"}, {"empty", ""}};
    struct Case {
        const char* pattern;
        const char* filled;
    } cases[] = {
        {"at {where}", "at s.yaml:3"},
        {"{path}: {where}", "/home/a {where} %s %n: s.yaml:3"},  // a value is never read again
        {"[{empty}]", "[]"},
        {"{unknown} {where}", "{unknown} s.yaml:3"},
        {"{where", "{where"},
        {"{{where}}", "{s.yaml:3}"},
        {"%s {}", "%s {}"},
        {"", ""},
    };
    // What cannot be filled stays as written: an unknown name, a brace never closed, an empty
    // pair. In "{{where}}" only the inner pair is replaced, and the outer braces remain.
    for (const Case& c : cases) EXPECT_EQ(Strings::Substitute(c.pattern, values), c.filled) << c.pattern;
    Strings s = Strings::Parse("k: {ko: \"{where} 에서\", en: \"at {where}\"}", "s.yaml");
    // Fill takes the pattern in the current language and puts the values in, so the same call
    // gives the other word order after the switch.
    EXPECT_EQ(s.Fill("k", values), "s.yaml:3 에서");
    s.SetLanguage(Strings::Language::English);
    EXPECT_EQ(s.Fill("k", values), "at s.yaml:3");
}

// Reads the YAML directly to have both languages of a key side by side. Names are compared as
// sets, so their order and repetition may differ between the languages.
TEST(Strings, BothLanguagesOfEveryShippedTextHaveTheSamePlaceholders) {
    const YAML::Node root = YAML::LoadFile(DataRoot() + "/strings.yaml");
    // The {name}s of a text, names of letters only.
    const auto names = [](const std::string& text) {
        std::set<std::string> out;
        // The search goes on just after the opening brace, not after the closing one. For
        // "{{where}}" the first pass finds "{where", which is rejected, and the second finds
        // "where".
        for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
            const size_t close = text.find('}', open);
            if (close == std::string::npos) break;
            const std::string name = text.substr(open + 1, close - open - 1);
            // The test for an empty name is needed because all_of is true for an empty range, and
            // "{}" would otherwise count as a placeholder.
            if (!name.empty() &&
                std::all_of(name.begin(), name.end(), [](char c) { return std::isalpha(c); }))
                out.insert(name);
        }
        return out;
    };
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string key = it->first.Scalar();
        EXPECT_EQ(names(it->second["ko"].Scalar()), names(it->second["en"].Scalar())) << key;
    }
}

// The results change language while they show, with the figures they showed: a clear of the
// progress (D held) since they were written changes nothing on screen.
TEST(Strings, TheResultsChangeLanguageWhileTheyShowWithTheSameFigures) {
    platform::HeadlessGame::Options o;
    o.dataRoots = {DataRoot()};
    o.registerClasses = game::RegisterGameClasses;
    platform::HeadlessGame g(o);
    g.store().SetInt("score", 250);
    g.store().SetInt("bestScore", 400);
    g.store().SetInt("decoration", 5);
    g.LoadScene("GameOver");
    g.Step(1);
    const auto text = [&](const char* path) {
        return g.world().FindByPath(path)->GetComponent<engine::Text>()->text;
    };
    // Taken before the clear, to compare with what the screen shows after it.
    const std::string korean[] = {text("Canvas/Report/ScoreText"), text("Canvas/Report/BestScoreText"),
                                  text("Canvas/Report/DecorationText")};
    EXPECT_EQ(korean[0], "점수 : 250");
    EXPECT_EQ(korean[1], "베스트 점수 : 400");
    // The 250 points earn 2 decorations on top of the 5 saved, so the total shown is 7.
    EXPECT_EQ(korean[2], "훈장  7 획득   +2");
    g.SetKey(engine::Key::D, true);
    g.Step(1);
    g.SetKey(engine::Key::D, false);
    g.Step(1);
    EXPECT_EQ(g.store().GetInt("score", -1), -1);  // cleared
    EXPECT_EQ(text("Canvas/Report/ScoreText"), korean[0]);
    // The store is empty by now, so the English texts can get 250, 400 and 7 only from what the
    // screen itself kept; read from the store again, the score would show as 0.
    g.world().GetService<Strings>()->SetLanguage(Strings::Language::English);
    g.Step(1);
    EXPECT_EQ(text("Canvas/Report/ScoreText"), "SCORE : 250");
    EXPECT_EQ(text("Canvas/Report/BestScoreText"), "BEST SCORE : 400");
    EXPECT_EQ(text("Canvas/Report/DecorationText"), "DECORATIONS  7 EARNED   +2");
}

}  // namespace
