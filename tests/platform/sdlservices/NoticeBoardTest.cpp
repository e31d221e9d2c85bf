// The window's notices: written in the language chosen when drawn (also for one posted before the
// language was known), shown one after another for their own time, a repeat not queued twice; and
// the log's warnings reaching the window with their notice.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "platform/sdl/NoticeBoard.h"

namespace platform {
namespace {

using engine::NoticeText;
using engine::Strings;

Strings Texts() {
    return Strings::Parse(
        "a: {ko: \"{where} 가\", en: \"A at {where}\"}\n"
        "b: {ko: 나, en: B}\n"
        "c: {ko: 다, en: C}\n",
        "s.yaml");
}

TEST(NoticeBoard, WritesTheLanguageChosenWhenDrawnAndShowsNoticesInTurn) {
    Strings strings = Texts();  // Korean, as before the settings are read
    NoticeBoard board;
    board.Post({"a", {{"where", "settings.yaml:3"}}}, 2);
    board.Post({"b"}, 1);
    board.Post({"a", {{"where", "settings.yaml:3"}}}, 2);  // already shown: not queued again
    EXPECT_EQ(board.waiting(), 1u);

    strings.SetLanguage(Strings::Language::English);
    EXPECT_EQ(board.Line(100, strings), "A at settings.yaml:3");  // its time starts at 100
    strings.SetLanguage(Strings::Language::Korean);
    EXPECT_EQ(board.Line(101, strings), "settings.yaml:3 가");  // rewritten for the new language
    EXPECT_EQ(board.Line(102, strings), "settings.yaml:3 가");
    EXPECT_EQ(board.Line(102.5, strings), "나");  // the next, from 102.5 for one second
    EXPECT_EQ(board.Line(103.5, strings), "나");
    EXPECT_EQ(board.Line(103.6, strings), "");
    EXPECT_EQ(board.waiting(), 0u);
}

TEST(NoticeBoard, TooManyWaitingDropsTheOldestWaitingNotTheOneShown) {
    const Strings strings = Texts();
    NoticeBoard board;
    board.Post({"a", {{"where", "x"}}}, 1);
    EXPECT_EQ(board.Line(0, strings), "x 가");
    for (size_t n = 0; n < NoticeBoard::kMostWaiting + 1; ++n)
        board.Post({"a", {{"where", std::to_string(n)}}}, 1);
    EXPECT_EQ(board.waiting(), NoticeBoard::kMostWaiting);
    EXPECT_EQ(board.Line(0.5, strings), "x 가");
    EXPECT_EQ(board.Line(1.5, strings), "1 가");  // "0" made room for the last one
}

TEST(NoticeBoard, TheLogsWarningsAndErrorsReachTheNoticeSinkWithTheirNotice) {
    std::vector<std::string> seen;
    const auto oldSink = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    const auto oldNotices =
        engine::Log::SetNoticeSink([&](engine::LogLevel, std::string_view text, const NoticeText* notice) {
            seen.push_back(std::string(text) + " -> " + (notice ? notice->key : "none"));
        });
    engine::Log::Info("an information line");
    engine::Log::Warning("no audio device", {"notice.noSound"});
    engine::Log::Warning("a plain warning");
    engine::Log::Error("saving failed", {"notice.saveFailing", {{"path", "/x"}}});
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Log::Warning("below the level", {"notice.noSound"});
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    engine::Log::SetNoticeSink(oldNotices);
    engine::Log::SetSink(oldSink);
    EXPECT_EQ(seen, (std::vector<std::string>{"no audio device -> notice.noSound", "a plain warning -> none",
                                              "saving failed -> notice.saveFailing"}));
}

}  // namespace
}  // namespace platform
