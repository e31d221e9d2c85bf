#pragma once
// The store's writer thread: takes the batches that the frame thread hands off and commits each as
// one transaction. The frame thread only ever waits for the short moment in which a batch changes
// hands, never for the disk. A batch that fails to commit (disk full, I/O error) is kept and tried
// again, together with anything newer, at the next hand-off or Nudge and once more at Finish.
//
// After each commit (AfterCommit) the writer refreshes the last-good copy when a batch asked for
// one and something was committed since the last copy.
//
// Built without threads (the web build), there is no writer thread: each hand-off is committed
// inside Submit, on the frame thread, with the same batching, retries and messages.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

#include "engine/store/StoreBatch.h"
#include "engine/store/StoreDatabase.h"

namespace engine {

class StoreWriter {
  public:
    // `names` are the keys already in the database, in id order.
    StoreWriter(std::unique_ptr<StoreDatabase> db, std::vector<std::string> names);
    ~StoreWriter();  // Finish()
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Gives `staged` to the writer (joined to a batch the writer has not yet taken, one change per
    // key) and leaves it empty, its buffers kept for the next period.
    void Submit(StoreBatch& staged);
    // Wakes the writer to try a failed commit again with nothing new to add.
    void Nudge();
    // Commits everything submitted, ends the thread and closes the database. Safe to call twice.
    void Finish();
    // Passes on what the writer thread had to say (a failed commit, a recovery). The log's sink
    // belongs to the frame thread (the headless trace records it), so the writer leaves its messages
    // here; call on the frame thread, cheap when there are none.
    struct Message {
        LogLevel level;
        std::string text;   // the log's line
        NoticeText notice;  // the window's, for warnings and errors
    };
    using MessageSink = std::function<void(const Message&)>;
    void DeliverMessages(const MessageSink& sink);

    // A commit failed and is waiting to be tried again.
    bool Failing() const { return failing_.load(std::memory_order_relaxed); }

    uint64_t Commits() const { return commits_.load(std::memory_order_relaxed); }
    uint64_t Failures() const { return failures_.load(std::memory_order_relaxed); }

  private:
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kThreaded = false;
#else
    static constexpr bool kThreaded = true;
#endif
    void Run();
    void Report(LogLevel level, std::string text, NoticeText notice = {});  // writer thread
    void TakeQueued();                                                      // with mutex_ held
    bool CommitWork();
    void AfterCommit();                // writer thread, after a successful commit or a copy request
    std::string DescribeWork() const;  // writer thread: what work_ holds, for the player

    std::mutex mutex_;
    std::condition_variable wake_;
    StoreBatch queued_;               // guarded by mutex_
    std::vector<int32_t> queuedPos_;  // guarded by mutex_: id -> index in queued_.changes, or -1
    bool stop_ = false;               // guarded by mutex_
    bool nudged_ = false;             // guarded by mutex_

    // The writer thread's own.
    std::unique_ptr<StoreDatabase> db_;
    std::vector<std::string> names_;
    StoreBatch work_;               // being committed, or kept after a failed commit
    bool retry_ = false;            // work_ failed and waits for the next try
    std::vector<int32_t> posById_;  // id -> index in work_.changes while joining into a retry
    bool copyWanted_ = false;       // a batch asked for a last-good copy
    bool changedSinceCopy_ = true;  // the first request always copies
    bool copyFailing_ = false;

    std::mutex messagesMutex_;
    std::vector<Message> messages_;  // guarded by messagesMutex_
    std::atomic<bool> hasMessages_{false};

    std::atomic<uint64_t> commits_{0};
    std::atomic<uint64_t> failures_{0};
    std::atomic<bool> failing_{false};
    std::thread thread_;
};

}  // namespace engine
