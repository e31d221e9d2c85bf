// The hangar's help panel says why progress is not being saved, and says nothing while it is.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/store/TempFolder.h"
#include "game/screens/SavingNotice.h"
#include "game/screens/ScreensTestKit.h"

namespace {

// Runs the hangar on four kinds of store and reads the text of one label in the help panel. Each
// Case picks a store file or a reason for having none; the test builds a game from it, loads
// "main", waits for the label to refresh and compares the text.
constexpr const char* kNotice = "Canvas/manualPanel/Dialog/SavingNotice";

struct Case {
    const char* name;
    const char* file;           // under a fresh folder; "" for no durable store
    const char* memoryOnlyWhy;  // given by the host when there is no file
    const char* shownPart;      // "" when nothing should be shown
};

class SavingNoticeInTheHangar : public ::testing::TestWithParam<Case> {};

TEST_P(SavingNoticeInTheHangar, SaysWhatKeepsProgressFromBeingSaved) {
    const Case& c = GetParam();
    storetest::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    platform::HeadlessGame::Options o;
    o.dataRoots = {screenstest::Env("SORTIE_DATA", "data")};
    o.registerClasses = game::RegisterGameClasses;
    // An empty name leaves storePath unset, so the game keeps its progress in memory only.
    if (*c.file) o.storePath = dir.File(c.file);
    platform::HeadlessGame game(o);
    if (*c.memoryOnlyWhy) game.store().SetMemoryOnlyReason(c.memoryOnlyWhy);
    game.LoadScene("main");
    // The label is not refreshed on every frame; two whole periods leave room for at least one
    // refresh wherever the first one falls.
    game.Step(2 * game::SavingNotice::kEveryFrames);
    engine::GameObject* notice = game.world().FindByPath(kNotice);
    ASSERT_NE(notice, nullptr);
    const std::string shown = notice->GetComponent<engine::Text>()->text;
    if (!*c.shownPart) {
        EXPECT_EQ(shown, "");
    } else {
        EXPECT_NE(shown.find(c.shownPart), std::string::npos) << shown;
        EXPECT_NE(shown.find("is not being saved."), std::string::npos) << shown;
        // The host's reason may start in lower case, as "no user data folder" does, yet the label
        // must open with a capital. The cast is needed because toupper is undefined for negative
        // char values.
        EXPECT_EQ(shown[0], std::toupper(static_cast<unsigned char>(shown[0])));
    }
}

// Having no file is not enough for a notice: memory_by_choice has neither file nor reason and must
// stay silent. In folder_missing the parent folder "gone" is never created, so the file cannot be
// opened.
INSTANTIATE_TEST_SUITE_P(Stores, SavingNoticeInTheHangar,
                         ::testing::Values(Case{"saved", "progress.db", "", ""},
                                           Case{"folder_missing", "gone/progress.db", "",
                                                "gone/progress.db cannot be saved"},
                                           Case{"no_data_folder", "", "no user data folder: HOME is unset",
                                                "No user data folder: HOME"},
                                           Case{"memory_by_choice", "", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
