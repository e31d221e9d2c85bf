// A process that is killed while it writes every frame leaves a store that opens and holds one
// fully committed state, and a running process keeps others out of its store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace {

using engine::Store;

const std::array<const char*, 5> kKeys = {"f86lv", "f86hp", "f86spd", "f86exp", "LoadOnOff"};

// The child's frame loop: every frame writes one counter to all five keys, and every so often clears
// the store first in the same frame, as the results screen does. The clock runs fast so that
// hand-offs follow each other closely and the kill lands in the middle of commits.
[[noreturn]] void WriteFramesUntilKilled(const std::string& path, int readyFd) {
    Store store;
    std::string error;
    if (!store.OpenDurable(path, &error)) _exit(3);
    int32_t counter = store.GetInt(kKeys[0], 0);
    const char signal = 1;
    if (write(readyFd, &signal, 1) != 1) _exit(4);  // open: holding the store
    bool toldCommitted = false;
    for (int64_t frame = 0;; ++frame) {
        ++counter;
        if (frame % 37 == 0) store.DeleteAll();
        for (const char* key : kKeys) store.SetInt(key, counter);
        store.Tick(static_cast<double>(frame) * 0.05);
        if (frame % 8 == 0) usleep(20);
        if (!toldCommitted && store.Stats().commits >= 2) {
            toldCommitted = true;
            if (write(readyFd, &signal, 1) != 1) _exit(5);  // some frames of this run are on disk
        }
    }
}

class RunningWriter {
  public:
    explicit RunningWriter(const std::string& path) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            WriteFramesUntilKilled(path, fds[1]);
        }
        close(fds[1]);
        fd_ = fds[0];
        char byte = 0;
        ready_ = pid_ > 0 && read(fd_, &byte, 1) == 1;
    }
    ~RunningWriter() {
        Kill();
        close(fd_);
    }
    bool ready() const { return ready_; }
    // Waits until the child has committed frames of its own run.
    bool WaitCommitted() {
        char byte = 0;
        return read(fd_, &byte, 1) == 1;
    }
    // Returns true when the child died of the kill (not of its own failure).
    bool Kill() {
        if (pid_ <= 0) return false;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool ready_ = false;
};

TEST(StoreCrash, KilledWriterLeavesOneWholeCommittedStateEachTime) {
    storetest::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.File("progress.db");
    int32_t previous = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RunningWriter child(path);
        ASSERT_TRUE(child.ready()) << "the child could not open the store";
        ASSERT_TRUE(child.WaitCommitted());
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 70 * round));
        ASSERT_TRUE(child.Kill());

        Store store;
        std::string error;
        ASSERT_TRUE(store.OpenDurable(path, &error)) << error;
        const auto snap = store.Snapshot();
        ASSERT_EQ(snap.size(), kKeys.size()) << "a clear was committed without the writes of its frame";
        const int32_t value = store.GetInt(kKeys[0], -1);
        for (const char* key : kKeys) EXPECT_EQ(store.GetInt(key, -1), value) << key;
        // Each round continues from what the last one committed, and commits more.
        EXPECT_GT(value, previous);
        previous = value;
    }
}

TEST(StoreCrash, StoreHeldByAnotherProcessIsReportedInUse) {
    storetest::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.File("progress.db");
    RunningWriter child(path);
    ASSERT_TRUE(child.ready());

    Store store;
    std::string error;
    EXPECT_FALSE(store.OpenDurable(path, &error));
    EXPECT_EQ(error, "the saved progress at " + path +
                         " is in use by another running Sortie; close that one first (two copies playing at "
                         "once would mix their progress)");
    EXPECT_FALSE(store.IsDurable());

    ASSERT_TRUE(child.Kill());
    EXPECT_TRUE(store.OpenDurable(path, &error)) << error;  // a dead holder leaves no lock behind
}

}  // namespace

// In a child, so that the file size limit and its signal stay out of the test runner: commits fail
// while the disk is "full", are reported, and go through with everything later once there is room.
int WriteThroughAFullDisk(const std::string& path) {
    signal(SIGXFSZ, SIG_IGN);
    int errors = 0;
    int offThread = 0;  // the log's sink belongs to the frame thread
    const auto frameThread = std::this_thread::get_id();
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
        if (std::this_thread::get_id() != frameThread) ++offThread;
        if (level == engine::LogLevel::Error && text.find(path) != std::string_view::npos) ++errors;
    });
    Store store;
    std::string error;
    if (!store.OpenDurable(path, &error)) return 10;
    auto waitFor = [&](auto done) {
        for (int n = 0; n < 5000 && !done(); ++n) usleep(1000);
        return done();
    };
    store.SetInt("first", 1);
    store.CommitSoon();
    if (!waitFor([&] { return store.Stats().commits == 1; })) return 11;

    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    rlimit tight = original;
    tight.rlim_cur = 16 * 1024;
    setrlimit(RLIMIT_FSIZE, &tight);
    for (int n = 0; n < 500; ++n)
        store.SetInt("a key long enough to need many pages " + std::to_string(n), n);
    store.CommitSoon();
    if (!waitFor([&] { return store.Stats().failedCommits >= 1; })) return 12;
    store.SetInt("during", 2);
    store.CommitSoon();
    if (!waitFor([&] { return store.Stats().failedCommits >= 2; })) return 13;

    setrlimit(RLIMIT_FSIZE, &original);
    store.SetInt("after", 3);
    store.CommitSoon();
    if (!waitFor([&] { return store.Stats().commits == 2; })) return 14;
    store.Close();
    if (store.Stats().failedCommits != 2) return 15;
    if (offThread != 0) return 16;
    return errors == 1 ? 0 : 17;  // one error for the whole failing stretch
}

TEST(StoreCrash, FailedCommitsAreReportedAndRetriedWithLaterChanges) {
    storetest::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.File("progress.db");
    const pid_t pid = fork();
    if (pid == 0) _exit(WriteThroughAFullDisk(path));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "step that failed in the child";

    Store store;
    std::string error;
    ASSERT_TRUE(store.OpenDurable(path, &error)) << error;
    EXPECT_EQ(store.Snapshot().size(), 503u);
    EXPECT_EQ(store.GetInt("during", 0), 2);
    EXPECT_EQ(store.GetInt("a key long enough to need many pages 499", 0), 499);
}
