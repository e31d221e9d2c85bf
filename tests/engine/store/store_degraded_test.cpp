// A store that cannot be written never stops play: progress is kept in memory, the player is told,
// and it is written once the disk takes it again (mid-run, or in one last try at exit).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "StoreTestFiles.h"
#include "TempFolder.h"
#include "engine/store/Store.h"

namespace {

using engine::LogLevel;
using engine::Store;
using storetest::LogCapture;
using storetest::TempFolder;
namespace fs = std::filesystem;

struct Notices {
    std::vector<std::string> lines;
    void Attach(Store& store) {
        store.SetNoticeSink([this](LogLevel, const std::string& text) { lines.push_back(text); });
    }
    bool Any(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST(StoreDegraded, MissingFolderKeepsProgressInMemoryAndSavesItAtExitOnceTheFolderIsThere) {
    for (const bool folderAppears : {true, false}) {
        SCOPED_TRACE(folderAppears ? "the folder appears during the run" : "the folder never appears");
        TempFolder dir;
        ASSERT_TRUE(dir.ok());
        const std::string path = dir.File("later/progress.db");
        LogCapture log;
        Notices notices;
        Store store;
        notices.Attach(store);
        std::string error;
        bool inUse = true;
        EXPECT_FALSE(store.OpenDurable(path, &error, &inUse));
        EXPECT_FALSE(inUse);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        ASSERT_EQ(notices.lines.size(), 1u);
        EXPECT_NE(notices.lines[0].find("kept in memory"), std::string::npos) << notices.lines[0];
        EXPECT_NE(store.SavingProblem().find(path), std::string::npos);

        store.SetInt("decoration", 42);  // play goes on
        store.Tick(0.0);
        store.CommitSoon();
        EXPECT_EQ(store.GetInt("decoration", 0), 42);
        if (folderAppears) fs::create_directory(dir.File("later"));
        store.Close();
        if (folderAppears) {
            EXPECT_TRUE(notices.Any("saved to " + path + " after all"));
            Store again;
            ASSERT_TRUE(again.OpenDurable(path, &error)) << error;
            EXPECT_EQ(again.GetInt("decoration", 0), 42);
        } else {
            EXPECT_TRUE(notices.Any("could not be saved"));
            EXPECT_FALSE(fs::exists(dir.File("later")));
        }
    }
}

// The steps below run in a child, so that the file size limit (a full disk, as the store sees it)
// and its signal stay out of the test runner. Each returns 0 or the number of the step that failed.
void LimitFileSize(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

void LiftFileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
}

bool WaitFor(const std::function<bool()>& done) {
    for (int n = 0; n < 5000 && !done(); ++n) usleep(1000);
    return done();
}

int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        _exit(body());
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A store file at `path` that holds one decoration, closed.
void SaveOneDecoration(const std::string& path) {
    Store store;
    std::string error;
    ASSERT_TRUE(store.OpenDurable(path, &error)) << error;
    store.SetInt("decoration", 1);
}

// What a child that fills the disk holds: the log, the notices and the store, open at `path` with
// the file held at the size it has.
struct FullDisk {
    LogCapture log;
    Notices notices;
    Store store;
    bool Open(const std::string& path) {
        notices.Attach(store);
        std::string error;
        if (!store.OpenDurable(path, &error)) return false;
        LimitFileSize(static_cast<rlim_t>(fs::file_size(path)));
        return true;
    }
};

// More rows than the limited file has room for.
void SetManyKeys(Store& store) {
    for (int n = 0; n < 300; ++n)
        store.SetInt("a key long enough to need more pages " + std::to_string(n), n);
}

TEST(StoreDegraded, DiskFullAtTheStartOfAFreshStorePlaysInMemoryAndSavesAtExitWhenThereIsRoom) {
    TempFolder dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.File("progress.db");
    const int failed = InChild([&] {
        LogCapture log;
        Notices notices;
        LimitFileSize(0);
        Store store;
        notices.Attach(store);
        std::string error;
        bool inUse = false;
        if (store.OpenDurable(path, &error, &inUse) || inUse) return 1;
        if (!notices.Any("kept in memory")) return 2;
        store.SetInt("stageLevel", 7);
        LiftFileSizeLimit();
        store.Close();
        return notices.Any("after all") ? 0 : 3;
    });
    ASSERT_EQ(failed, 0) << "step that failed in the child";
    Store store;
    std::string error;
    ASSERT_TRUE(store.OpenDurable(path, &error)) << error;
    EXPECT_EQ(store.GetInt("stageLevel", 0), 7);
}

TEST(StoreDegraded, DiskThatFillsMidRunKeepsTheChangesAndWritesThemWhenRoomComesBackWithNoNewWrite) {
    TempFolder dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.File("progress.db");
    ASSERT_NO_FATAL_FAILURE(SaveOneDecoration(path));
    const int failed = InChild([&] {
        FullDisk full;
        if (!full.Open(path)) return 1;
        Store& store = full.store;
        Notices& notices = full.notices;
        SetManyKeys(store);
        store.CommitSoon();
        if (!WaitFor([&] { return store.Stats().failedCommits >= 1; })) return 2;
        double t = 10;
        store.Tick(t);  // brings the writer's message to the player
        if (!notices.Any("could not be saved") || store.SavingProblem().empty()) return 3;
        LiftFileSizeLimit();
        // Nothing new is written: the kept changes go out on the store's own next try.
        if (!WaitFor([&] {
                store.Tick(t += 1.5);
                return store.Stats().commits >= 1;
            }))
            return 4;
        store.Tick(t += 1.5);
        if (!store.SavingProblem().empty()) return 5;
        _exit(0);  // no Close: what is on disk was written by the retry alone
    });
    ASSERT_EQ(failed, 0) << "step that failed in the child";
    Store store;
    std::string error;
    ASSERT_TRUE(store.OpenDurable(path, &error)) << error;
    EXPECT_EQ(store.GetInt("decoration", 0), 1);
    EXPECT_EQ(store.GetInt("a key long enough to need more pages 299", 0), 299);
}

TEST(StoreDegraded, DiskThatStaysFullToTheEndTellsWhatIsLostAndKeepsTheFileAsItWas) {
    TempFolder dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.File("progress.db");
    ASSERT_NO_FATAL_FAILURE(SaveOneDecoration(path));
    const int failed = InChild([&] {
        FullDisk full;
        if (!full.Open(path)) return 1;
        Store& store = full.store;
        Notices& notices = full.notices;
        store.SetInt("decoration", 2);
        SetManyKeys(store);
        store.CommitSoon();
        if (!WaitFor([&] { return store.Stats().failedCommits >= 1; })) return 2;
        store.SetInt("bestScore", 3612);  // a change made while the disk is full
        store.Close();                    // its last try fails too
        // One line tells the player how much is lost and names what.
        for (const auto& line : notices.lines)
            if (line.find("are lost: 302 values (a key long enough to need more pages 0, ") !=
                    std::string::npos &&
                line.find(", and 294 more)") != std::string::npos)
                return 0;
        for (const auto& line : notices.lines) std::fprintf(stderr, "notice: %s\n", line.c_str());
        return 3;
    });
    ASSERT_EQ(failed, 0) << "step that failed in the child";
    Store store;
    std::string error;
    ASSERT_TRUE(store.OpenDurable(path, &error)) << error;
    EXPECT_EQ(store.Snapshot().size(), 1u);
    EXPECT_EQ(store.GetInt("decoration", 0), 1);
}

}  // namespace
