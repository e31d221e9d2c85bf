// The durable backend: values survive closing and reopening, hand-offs follow their cadence, a
// second instance is refused, a broken file is moved aside and the store starts fresh.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "StoreTestFiles.h"
#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace {

using engine::Store;
using engine::StoreValue;
using storetest::TempFolder;
namespace fs = std::filesystem;

using storetest::FilesStartingWith;
using storetest::LogCapture;
using storetest::ReadFile;
using storetest::WriteFile;

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class StoreDurable : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.ok()); }
    void Open(Store& store) {
        std::string error;
        ASSERT_TRUE(store.OpenDurable(path, &error)) << error;
        ASSERT_TRUE(store.IsDurable());
    }
    TempFolder dir;
    std::string path = dir.File("progress.db");
};

TEST_F(StoreDurable, ValuesSurviveCloseAndReopenBitForBit) {
    struct Case {
        std::string key;
        StoreValue value;
    };
    const auto I = [](int32_t v) { return StoreValue{StoreValue::Type::Int, v, 0}; };
    const auto F = [](float v) { return StoreValue{StoreValue::Type::Float, 0, v}; };
    const std::vector<Case> cases = {
        {"decoration", I(1500)},
        {"min", I(std::numeric_limits<int32_t>::min())},
        {"max", I(std::numeric_limits<int32_t>::max())},
        {"F86Sulfur", I(1)},
        {"f86Sulfur", I(2)},  // differs only in case: a key of its own
        {"f86spd", F(0.07f)},
        {"tiny", F(std::numeric_limits<float>::denorm_min())},
        {"negzero", F(-0.0f)},
        {"inf", F(-std::numeric_limits<float>::infinity())},
        {"nan", F(std::numeric_limits<float>::quiet_NaN())},
        {"", I(5)},
        {"유저 동의 key", F(3.5f)},
    };
    {
        Store store;
        Open(store);
        for (const auto& c : cases) {
            if (c.value.type == StoreValue::Type::Int)
                store.SetInt(c.key, c.value.i);
            else
                store.SetFloat(c.key, c.value.f);
        }
        store.Close();
        EXPECT_FALSE(store.IsDurable());
        EXPECT_EQ(store.GetInt("decoration", 0), 1500);  // memory stays after Close
    }
    Store again;
    Open(again);
    ASSERT_EQ(again.Snapshot().size(), cases.size());
    for (const auto& c : cases) {
        SCOPED_TRACE("key '" + c.key + "'");
        if (c.value.type == StoreValue::Type::Int) {
            EXPECT_EQ(again.GetInt(c.key, 42), c.value.i);
            EXPECT_FLOAT_EQ(again.GetFloat(c.key, 42.0f), 42.0f);  // the type came back too
        } else if (std::isnan(c.value.f)) {
            EXPECT_TRUE(std::isnan(again.GetFloat(c.key, 0.0f)));
        } else {
            EXPECT_TRUE(SameBits(again.GetFloat(c.key, 42.0f), c.value.f)) << again.GetFloat(c.key, 42.0f);
        }
    }
}

TEST_F(StoreDurable, ClearAllThenWritesInOnePeriodLeavesOnlyTheNewWrites) {
    {
        Store store;
        Open(store);
        store.SetInt("decoration", 300);
        store.SetInt("PlayerSelect", 4);
        store.SetInt("ads.consent", 1);  // a key the game never writes: clear-all erases it too
        store.Close();
    }
    {
        Store store;
        Open(store);
        store.DeleteAll();
        store.SetInt("score", 0);
        store.SetInt("decoration", 300);  // the value it held before the clear: still a change
        store.Close();
    }
    Store store;
    Open(store);
    const auto snap = store.Snapshot();
    ASSERT_EQ(snap.size(), 2u);
    EXPECT_EQ(snap[0].first, "decoration");
    EXPECT_EQ(snap[0].second.i, 300);
    EXPECT_EQ(snap[1].first, "score");

    // A clear with nothing after it empties the database.
    store.DeleteAll();
    store.Close();
    Store last;
    Open(last);
    EXPECT_TRUE(last.Snapshot().empty());
}

TEST_F(StoreDurable, TickHandsOffAtMostOncePerSecondAndOnlyWithChanges) {
    Store store;
    Open(store);
    struct Step {
        double t;
        bool write;
        uint64_t handOffsAfter;
    };
    const Step steps[] = {
        {0.0, true, 1},  // first change goes at once
        {0.5, true, 1},  {0.99, true, 1},
        {1.0, false, 2},                   // a second after the last hand-off: the pending changes go
        {1.5, false, 2}, {3.0, false, 2},  // nothing changed: nothing to hand off
        {3.2, true, 3},                    // more than a second since the last hand-off: at once
        {3.4, true, 3},  {2.0, false, 4},  // the clock went back: not held up until it catches up
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("t=" + std::to_string(s.t));
        if (s.write) store.SetFloat("scrollbar", static_cast<float>(s.t));
        store.Tick(s.t);
        EXPECT_EQ(store.Stats().handOffs, s.handOffsAfter);
    }
    store.SetInt("score", 1);
    store.CommitSoon();
    EXPECT_EQ(store.Stats().handOffs, 5u);
    store.SetInt("score", 1);  // the value it already holds: nothing to save
    store.SetFloat("scrollbar", static_cast<float>(3.4));
    store.Tick(10.0);
    EXPECT_EQ(store.Stats().handOffs, 5u);
    store.CommitSoon();  // nothing new
    EXPECT_EQ(store.Stats().handOffs, 5u);
    store.DeleteAll();  // a clear alone is a change
    store.CommitSoon();
    EXPECT_EQ(store.Stats().handOffs, 6u);

    // The writer commits hand-offs while the store stays open.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (store.Stats().commits < 1 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GE(store.Stats().commits, 1u);
    store.Close();
    EXPECT_EQ(store.Stats().failedCommits, 0u);
}

TEST_F(StoreDurable, SecondInstanceOnTheSamePathIsRefusedAndStaysMemoryOnly) {
    Store first;
    Open(first);
    first.SetInt("decoration", 30);
    first.CommitSoon();

    Store second;
    std::string error;
    EXPECT_FALSE(second.OpenDurable(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    EXPECT_FALSE(second.IsDurable());
    second.SetInt("decoration", 5);  // still a working memory store
    EXPECT_EQ(second.GetInt("decoration", 0), 5);
    // Being refused moved nothing aside.
    EXPECT_TRUE(FilesStartingWith(dir.path(), "progress.db.corrupt").empty());

    first.Close();
    ASSERT_TRUE(second.OpenDurable(path, &error)) << error;
    EXPECT_EQ(second.GetInt("decoration", 0), 30);  // the database's contents replace memory
}

TEST_F(StoreDurable, OpeningTwiceOnOneStoreIsRefused) {
    Store store;
    Open(store);
    std::string error;
    EXPECT_FALSE(store.OpenDurable(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_TRUE(store.IsDurable());
}

TEST_F(StoreDurable, PathThatCannotBeCreatedIsReportedWithThePath) {
    const std::string cases[] = {dir.File("no/such/folder/progress.db"), dir.path()};
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad);
        Store store;
        std::string error;
        EXPECT_FALSE(store.OpenDurable(bad, &error));
        EXPECT_NE(error.find(bad), std::string::npos) << error;
        EXPECT_FALSE(store.IsDurable());
    }
    EXPECT_TRUE(FilesStartingWith(dir.path(), "").empty());  // and nothing was moved or made
}

// Builds a real store file with enough rows to span several pages, then damages it in place.
void MakeDamagedDatabase(const std::string& path) {
    {
        Store store;
        std::string error;
        ASSERT_TRUE(store.OpenDurable(path, &error)) << error;
        for (int n = 0; n < 2000; ++n)
            store.SetInt("a fairly long key to fill pages " + std::to_string(n), n);
        store.Close();
    }
    std::string bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 4u * 4096u);
    for (size_t n = 2 * 4096; n < 3 * 4096; ++n) bytes[n] = static_cast<char>(0xA5);
    WriteFile(path, bytes);
}

void MakeForeignTable(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE progress (name TEXT, amount REAL)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(StoreDurable, UnreadableFileIsMovedAsideWithAMessageAndTheStoreStartsFresh) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        const char* label;  // what the kept file is called
    };
    const Case cases[] = {
        {"not a database", [](const std::string& p) { WriteFile(p, std::string(8192, 'x')); }, "corrupt"},
        {"garbage with a log beside it",
         [](const std::string& p) {
             WriteFile(p, "SQLite format 3 but not really" + std::string(5000, '\x01'));
             WriteFile(p + "-wal", std::string(3000, 'w'));
         },
         "corrupt"},
        {"damaged pages", MakeDamagedDatabase, "corrupt"},
        {"a table of another shape", MakeForeignTable, "foreign"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string p = folder.File("progress.db");
        c.make(p);
        fs::remove(p + ".lastgood");  // no copy to heal from: the store starts fresh
        if (::testing::Test::HasFatalFailure()) return;
        const std::string original = ReadFile(p);
        const bool hadWal = fs::exists(p + "-wal");
        const std::string originalWal = hadWal ? ReadFile(p + "-wal") : "";

        LogCapture log;
        Store store;
        std::string error;
        ASSERT_TRUE(store.OpenDurable(p, &error)) << error;
        EXPECT_TRUE(store.Snapshot().empty());

        // The file is kept byte for byte, with its log beside it when it had one (reading a WAL-mode
        // file may also leave an empty log, which moves along with it).
        const std::string prefix = std::string("progress.db.") + c.label + "-";
        const auto aside = FilesStartingWith(folder.path(), prefix);
        ASSERT_GE(aside.size(), 1u);
        const std::string& moved = aside[0];
        EXPECT_EQ(ReadFile(moved), original);
        for (size_t n = 1; n < aside.size(); ++n) EXPECT_EQ(aside[n], moved + "-wal");
        if (hadWal) {
            ASSERT_EQ(aside.size(), 2u);
            EXPECT_EQ(ReadFile(aside[1]), originalWal);
        }
        // PATH.corrupt-YYYYMMDD-HHMMSS
        const std::string stamp = moved.substr(p.size() + std::string(c.label).size() + 2);
        EXPECT_EQ(stamp.size(), 15u) << stamp;
        EXPECT_EQ(stamp[8], '-') << stamp;

        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(p), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(moved), std::string::npos) << log.lines[0];

        // The fresh store at PATH works and keeps what is written to it.
        store.SetInt("decoration", 3);
        store.Close();
        Store again;
        ASSERT_TRUE(again.OpenDurable(p, &error)) << error;
        EXPECT_EQ(again.GetInt("decoration", 0), 3);
    }
}

TEST_F(StoreDurable, SecondCorruptionInTheSameSecondKeepsBothCopies) {
    for (int round = 0; round < 2; ++round) {
        WriteFile(path, std::string(4096, static_cast<char>('a' + round)));
        LogCapture log;
        Store store;
        std::string error;
        ASSERT_TRUE(store.OpenDurable(path, &error)) << error;
    }
    const auto aside = FilesStartingWith(dir.path(), "progress.db.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], std::string(4096, 'a'));
    EXPECT_EQ(contents[1], std::string(4096, 'b'));
}

}  // namespace
