// Damage is detected, never believed: every bit of a small store flipped in turn either changes
// nothing or is found and healed from the last-good copy; another program's database, or one of
// ours with a shape we do not write, is kept aside untouched; the first layout is upgraded in place.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "StoreTestFiles.h"
#include "TempFolder.h"
#include "engine/store/Store.h"

namespace {

using engine::Store;
using engine::StoreValue;
using storetest::FilesStartingWith;
using storetest::LogCapture;
using storetest::ReadFile;
using storetest::TempFolder;
using storetest::WriteFile;
namespace fs = std::filesystem;

using Rows = std::vector<std::pair<std::string, StoreValue>>;

bool SameRows(const Rows& a, const Rows& b) {
    if (a.size() != b.size()) return false;
    for (size_t n = 0; n < a.size(); ++n) {
        if (a[n].first != b[n].first || a[n].second.type != b[n].second.type) return false;
        if (a[n].second.type == StoreValue::Type::Int ? a[n].second.i != b[n].second.i
                                                      : std::memcmp(&a[n].second.f, &b[n].second.f, 4) != 0)
            return false;
    }
    return true;
}

void Exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << " in " << sql;
    sqlite3_free(message);
    sqlite3_close(db);
}

// Writes a few values the way the game does; a fresh file is made with small pages first, so that
// the whole store is a few thousand bits.
Rows MakeSmallStore(const std::string& path) {
    Exec(path, "PRAGMA page_size=512; PRAGMA user_version=0");
    Store store;
    std::string error;
    EXPECT_TRUE(store.OpenDurable(path, &error)) << error;
    store.SetInt("bestScore", 3612);
    store.SetInt("stageLevel", 10);
    store.SetFloat("f86exp", 12.5f);
    store.SetFloat("f86hp", 130.0f);
    store.SetInt("F86Sulfur", 1);
    store.SetInt("decoration", 31);
    store.Close();
    return store.Snapshot();
}

// The bytes of a database file whose bits are flipped one by one: every byte of the file header,
// of each page's header and cell pointers and of the rows of our tables. Two stretches are sampled
// at every Nth byte (all eight bits of it) instead, as a check that they stay harmless or detected:
// - the gap between a b-tree page's cell pointers and its cells, which SQLite never reads;
// - the text of each CREATE statement in the schema, where any change gives a shape not ours.
// Pages that are not b-tree pages (free-list pages) are kept whole.
std::vector<bool> BytesThatMatter(const std::string& file) {
    constexpr size_t kGapStride = 32, kSchemaTextStride = 8;
    std::vector<bool> matter(file.size(), true);
    auto u16 = [&](size_t at) {
        return static_cast<size_t>(static_cast<unsigned char>(file[at])) << 8 |
               static_cast<unsigned char>(file[at + 1]);
    };
    auto sample = [&](size_t from, size_t to, size_t stride) {
        for (size_t at = from; at < to; ++at)
            if ((at - from) % stride != 0) matter[at] = false;
    };
    const size_t pageSize = u16(16) == 1 ? 65536 : u16(16);  // from the file header
    for (size_t page = 0; page + pageSize <= file.size(); page += pageSize) {
        const size_t head = page == 0 ? 100 : 0;  // the first page starts with the file header
        const int type = static_cast<unsigned char>(file[page + head]);
        if (type != 2 && type != 5 && type != 10 && type != 13) continue;
        const size_t cells = u16(page + head + 3);
        const size_t pointers = page + head + (type == 2 || type == 5 ? 12 : 8);
        const size_t contentAt = u16(page + head + 5);
        sample(pointers + 2 * cells, std::min(page + (contentAt == 0 ? 65536 : contentAt), page + pageSize),
               kGapStride);
        if (page != 0) continue;
        // The schema's cells: each runs from its pointer to the next cell up (or the page's end),
        // and its statement is its last column.
        std::vector<size_t> starts;
        for (size_t n = 0; n < cells; ++n) starts.push_back(page + u16(pointers + 2 * n));
        std::sort(starts.begin(), starts.end());
        for (size_t n = 0; n < starts.size(); ++n) {
            const size_t end = n + 1 < starts.size() ? starts[n + 1] : page + pageSize;
            const size_t text = file.find("CREATE ", starts[n]);
            if (text < end) sample(text, end, kSchemaTextStride);
        }
    }
    return matter;
}

TEST(StoreHealing, EveryFlippedBitIsHarmlessOrDetectedAndHealedFromTheLastGoodCopy) {
    TempFolder dir("/dev/shm");  // thousands of synced opens: in memory where the system has it
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.File("progress.db");
    const Rows good = MakeSmallStore(path);
    ASSERT_EQ(good.size(), 6u);
    ASSERT_FALSE(fs::exists(path + "-wal"));
    ASSERT_TRUE(fs::exists(path + ".lastgood"));
    const std::string pristine = ReadFile(path);
    const std::string lastGood = ReadFile(path + ".lastgood");
    ASSERT_LE(pristine.size(), 4096u) << "the store is not as small as this test means it to be";

    const std::vector<bool> matter = BytesThatMatter(pristine);
    size_t detected = 0, flipped = 0;
    for (size_t bit = 0; bit < pristine.size() * 8; ++bit) {
        if (!matter[bit / 8]) continue;
        ++flipped;
        std::string bytes = pristine;
        bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
        WriteFile(path, bytes);
        LogCapture log;
        {
            Store store;
            std::string error;
            ASSERT_TRUE(store.OpenDurable(path, &error)) << "bit " << bit << ": " << error;
            ASSERT_TRUE(SameRows(store.Snapshot(), good)) << "bit " << bit << " changed what was read";
        }
        if (!log.lines.empty()) {
            ++detected;
            ASSERT_NE(log.lines[0].find("restored from the last good copy"), std::string::npos)
                << "bit " << bit << ": " << log.lines[0];
        }
        // Put the damaged copy out of the way and the last-good copy back as it was.
        for (const auto& f : FilesStartingWith(dir.path(), "progress.db.")) fs::remove(f);
        WriteFile(path + ".lastgood", lastGood);
    }
    // Most of the bits flipped are in use; the rest (counters SQLite ignores, the gaps) are harmless.
    EXPECT_GT(detected, flipped / 4);
    std::printf("%zu of %zu flipped bits (of %zu in the file) detected and healed\n", detected, flipped,
                pristine.size() * 8);
}

TEST(StoreHealing, DamageWithoutAGoodCopyStartsFreshAndKeepsBothFiles) {
    TempFolder dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.File("progress.db");
    MakeSmallStore(path);
    // A changed value in place (the byte of "3612" as stored) and a broken last-good copy.
    std::string bytes = ReadFile(path);
    const size_t at = bytes.find("bestScore");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 1] = 'E';
    WriteFile(path, bytes);
    WriteFile(path + ".lastgood", std::string(2048, 'x'));

    LogCapture log;
    Store store;
    std::string error;
    ASSERT_TRUE(store.OpenDurable(path, &error)) << error;
    EXPECT_TRUE(store.Snapshot().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("checksum"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("damaged too"), std::string::npos) << log.lines[0];
    const auto kept = FilesStartingWith(dir.path(), "progress.db.corrupt-");
    ASSERT_GE(kept.size(), 1u);  // with the log that reading it may have left beside it
    EXPECT_EQ(ReadFile(kept[0]), bytes);
    EXPECT_EQ(FilesStartingWith(dir.path(), "progress.db.lastgood.corrupt-").size(), 1u);
}

TEST(StoreHealing, LastGoodCopyFollowsSceneLoadsAndExit) {
    TempFolder dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.File("progress.db");
    Store store;
    std::string error;
    ASSERT_TRUE(store.OpenDurable(path, &error)) << error;
    store.SetInt("score", 5);
    store.Tick(0.0);  // a periodic commit makes no copy
    store.SetInt("score", 6);
    store.CommitSoon();  // a scene load does
    const std::string copy = path + ".lastgood";
    for (int n = 0; n < 5000 && !fs::exists(copy); ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(fs::exists(copy));
    store.SetInt("score", 7);
    store.Close();  // and so does the exit
    Store fromCopy;
    ASSERT_TRUE(fromCopy.OpenDurable(copy, &error)) << error;
    EXPECT_EQ(fromCopy.GetInt("score", 0), 7);
}

TEST(StoreHealing, ForeignOrOddShapedDatabaseIsKeptAsideUntouchedAndNeverWritten) {
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"another program's tables",
         "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT); "
         "INSERT INTO notes (text) VALUES ('keep me')"},
        {"progress without a primary key",
         "CREATE TABLE progress (key TEXT, kind INTEGER, value); "
         "INSERT INTO progress VALUES ('decoration', 0, 99)"},
        {"our first layout beside a table of its own",
         "CREATE TABLE progress ( key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK (kind IN (0, "
         "1)),"
         " value) WITHOUT ROWID; CREATE TABLE extra (x)"},
        {"an empty database of another application", "PRAGMA application_id=1234; PRAGMA user_version=7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_TRUE(dir.ok());
        const std::string path = dir.File("progress.db");
        Exec(path, c.sql);
        const std::string original = ReadFile(path);
        LogCapture log;
        Store store;
        std::string error;
        ASSERT_TRUE(store.OpenDurable(path, &error)) << error;
        EXPECT_TRUE(store.Snapshot().empty());
        const auto kept = FilesStartingWith(dir.path(), "progress.db.foreign-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFile(kept[0]), original);  // byte for byte
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(kept[0]), std::string::npos) << log.lines[0];
        store.SetInt("decoration", 1);
        store.Close();
        EXPECT_EQ(ReadFile(kept[0]), original);
    }
}

TEST(StoreHealing, FirstLayoutIsUpgradedWithItsValues) {
    TempFolder dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.File("progress.db");
    // The statement the store used before rows carried checksums, word for word.
    Exec(path,
         "CREATE TABLE IF NOT EXISTS progress ( key TEXT PRIMARY KEY NOT NULL,"
         " kind INTEGER NOT NULL CHECK (kind IN (0, 1)), value) WITHOUT ROWID; "
         "INSERT INTO progress VALUES ('decoration', 0, 1500), ('f86spd', 1, 0.07000000029802322), "
         "('nan', 1, NULL)");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "upgrade" : "reopen");
        LogCapture log;
        Store store;
        std::string error;
        ASSERT_TRUE(store.OpenDurable(path, &error)) << error;
        EXPECT_TRUE(log.lines.empty()) << log.lines[0];
        EXPECT_EQ(store.GetInt("decoration", 0), 1500);
        EXPECT_EQ(store.GetFloat("f86spd", 0), 0.07f);
        EXPECT_TRUE(std::isnan(store.GetFloat("nan", 0)));
        EXPECT_EQ(store.Snapshot().size(), 3u);
    }
    EXPECT_TRUE(FilesStartingWith(dir.path(), "progress.db.foreign").empty());
}

}  // namespace
