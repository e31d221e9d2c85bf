/*
 * Changes travel from Submit through queued_ into work_, and CommitWork applies work_ to the
 * database. queued_ is shared under mutex_, while work_, names_ and the retry state are used only
 * by the committing side, so the threaded build writes to disk with the lock released. A failed
 * commit leaves work_ filled, and TakeQueued then joins newer changes onto it instead of replacing
 * it. Messages go the other way through a list with its own lock, which DeliverMessages empties.
 */
#include "engine/store/StoreWriter.h"

#include <pthread.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Joins `from` into `into` as if it came after it, keeping one change per key so that a batch never
// holds more changes than there are keys, however long the writer is held up. `pos` maps an id to
// the index of its change in `into` (-1: none) and is kept up to date.
void JoinUnique(StoreBatch& into, const StoreBatch& from, std::vector<int32_t>& pos) {
    // A reset in the later batch makes every earlier change pointless. Their `pos` entries must go
    // back to -1 as well, or the loop below would index into the emptied list.
    if (from.clearFirst) {
        for (const StoreChange& c : into.changes) pos[c.id] = -1;
        into.changes.clear();
        into.clearFirst = true;
    }
    for (const StoreChange& c : from.changes) {
        if (c.id >= pos.size()) pos.resize(c.id + 1, -1);  // only when keys are new
        int32_t& at = pos[c.id];
        // The newest value wins but keeps the older change's place: joining {3=7, 9=1} into {3=5}
        // gives {3=7, 9=1}.
        if (at >= 0) {
            into.changes[static_cast<size_t>(at)].value = c.value;
        } else {
            at = static_cast<int32_t>(into.changes.size());
            into.changes.push_back(c);
        }
    }
}

}  // namespace

StoreWriter::StoreWriter(std::unique_ptr<StoreDatabase> db, std::vector<std::string> names)
    : db_(std::move(db)), names_(std::move(names)) {
    queued_.Reserve();
    work_.Reserve();
    if constexpr (kThreaded) thread_ = std::thread([this] { Run(); });
}

StoreWriter::~StoreWriter() {
    Finish();
}

void StoreWriter::Submit(StoreBatch& staged) {
    {
        std::lock_guard lock(mutex_);
        JoinUnique(queued_, staged, queuedPos_);
        queued_.keepCopy = queued_.keepCopy || staged.keepCopy;
        // Names are appended in hand-off order because a change's id is its key's index in names_.
        for (auto& name : staged.newNames) queued_.newNames.push_back(std::move(name));
        staged.Reset();
    }
    if constexpr (!kThreaded) {
        TakeQueued();
        if (!work_.changes.empty() || work_.clearFirst) CommitWork();
        return;
    }
    wake_.notify_one();
}

void StoreWriter::Nudge() {
    {
        std::lock_guard lock(mutex_);
        // With nothing queued, only this flag makes the wait condition in Run true, so a bare
        // notify would be slept through.
        nudged_ = true;
    }
    wake_.notify_one();
}

void StoreWriter::Finish() {
    if constexpr (!kThreaded) {
        if (db_ && retry_ && !CommitWork())
            Report(LogLevel::Error,
                   "the last changes to the saved progress at " + db_->Path() +
                       " could not be saved and are lost",
                   {"notice.saveLost"});
        db_.reset();
        return;
    }
    // False once joined, so a second call ends here.
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    // The thread still uses db_ for its last commit, so the database may be closed only after the
    // join.
    thread_.join();
    db_.reset();
}

// Moves what is queued to the committing side. The names go first, since work_ may refer to their
// ids as soon as the changes arrive.
void StoreWriter::TakeQueued() {
    for (auto& name : queued_.newNames) names_.push_back(std::move(name));
    queued_.newNames.clear();
    copyWanted_ = copyWanted_ || queued_.keepCopy;
    queued_.keepCopy = false;
    // Cleared before the early return below. If it stayed set, Run would wake again and again
    // without new work.
    nudged_ = false;
    if (queued_.Empty()) return;
    // Only the entries in use are put back to -1, which must happen while queued_ still lists
    // them.
    for (const StoreChange& c : queued_.changes) queuedPos_[c.id] = -1;
    if (!retry_) {
        std::swap(work_, queued_);  // work_ was emptied by its commit; the buffers trade places
    } else {
        // Built only for a retry: the index is made afresh from work_, with room for every known
        // id, so that newer values overwrite the unsaved ones.
        posById_.assign(names_.size(), -1);
        for (size_t n = 0; n < work_.changes.size(); ++n)
            posById_[work_.changes[n].id] = static_cast<int32_t>(n);
        JoinUnique(work_, queued_, posById_);
    }
    queued_.Reset();
}

void StoreWriter::Report(LogLevel level, std::string text, NoticeText notice) {
    std::lock_guard lock(messagesMutex_);
    messages_.push_back({level, std::move(text), std::move(notice)});
    hasMessages_.store(true, std::memory_order_release);
}

void StoreWriter::DeliverMessages(const MessageSink& sink) {
    if (!hasMessages_.load(std::memory_order_acquire)) return;
    std::vector<Message> taken;
    {
        std::lock_guard lock(messagesMutex_);
        // The list is swapped out so that the sink runs without the lock and cannot hold up a
        // Report from the writer.
        taken.swap(messages_);
        hasMessages_.store(false, std::memory_order_relaxed);
    }
    for (const Message& m : taken) sink(m);
}

// Tries to apply work_ and empties it only on success. Just the first failure in a row and the
// recovery after it are reported; repeated failures only raise the counter.
bool StoreWriter::CommitWork() {
    std::string error;
    if (db_->Apply(work_, names_, &error)) {
        if (retry_) Report(LogLevel::Info, "the saved progress at " + db_->Path() + " is being saved again");
        retry_ = false;
        failing_.store(false, std::memory_order_relaxed);
        work_.Reset();
        commits_.fetch_add(1, std::memory_order_relaxed);
        changedSinceCopy_ = true;
        return true;
    }
    if (!retry_)
        Report(LogLevel::Error,
               "the saved progress at " + db_->Path() + " could not be saved (" + error +
                   "); the changes are kept and saved as soon as it works again",
               {"notice.saveFailing", {{"path", db_->Path()}}});
    retry_ = true;
    failing_.store(true, std::memory_order_relaxed);
    failures_.fetch_add(1, std::memory_order_relaxed);
    return false;
}

void StoreWriter::AfterCommit() {
    // copyWanted_ stays set while a retry is pending, so the request is met after the commit that
    // succeeds.
    if (!copyWanted_ || retry_) return;  // a failing store copies once its changes are in
    copyWanted_ = false;
    if (!changedSinceCopy_) return;
    std::string error;
    if (db_->SaveLastGood(&error)) {
        changedSinceCopy_ = false;
        copyFailing_ = false;
    } else if (!copyFailing_) {
        copyFailing_ = true;  // said once; the older copy stays in place
        Report(LogLevel::Warning, "the last good copy of the saved progress could not be refreshed: " + error,
               {"notice.saveCopyFailed"});
    }
}

std::string StoreWriter::DescribeWork() const {
    constexpr size_t kNamed = 8;  // enough to recognise them, short enough for one line
    std::string out;
    if (work_.clearFirst) out = "the reset of all progress";
    if (!work_.changes.empty()) {
        if (!out.empty()) out += " and ";
        // Ten changes read "10 values (", eight sorted keys, then ", and 2 more)".
        out += std::to_string(work_.changes.size()) + (work_.changes.size() == 1 ? " value (" : " values (");
        std::vector<std::string_view> keys;
        for (const StoreChange& c : work_.changes) keys.push_back(names_[c.id]);
        std::sort(keys.begin(), keys.end());
        for (size_t n = 0; n < keys.size() && n < kNamed; ++n) {
            if (n > 0) out += ", ";
            out += keys[n];
        }
        if (keys.size() > kNamed) out += ", and " + std::to_string(keys.size() - kNamed) + " more";
        out += ")";
    }
    return out;
}

void StoreWriter::Run() {
    pthread_setname_np(pthread_self(), "sortie-store");
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || nudged_ || !queued_.Empty(); });
        // Read under the lock before the commit, so a stop that arrives during the commit is
        // handled by another round.
        const bool stopping = stop_;
        TakeQueued();
        const bool hasWork = !work_.changes.empty() || work_.clearFirst;
        if (!hasWork && !copyWanted_) {
            if (stopping) break;
            continue;
        }
        // Released for the disk work, so Submit can fill queued_ meanwhile; the loop picks that up
        // on its next round.
        lock.unlock();
        const bool ok = !hasWork || CommitWork();
        if (ok) AfterCommit();
        lock.lock();
        // When stopping, a batch that came in during the commit still gets its own round. With
        // none left, this failed try was the last one and its changes are reported as lost.
        if (stopping && queued_.Empty()) {
            if (!ok)
                Report(LogLevel::Error,
                       "the last changes to the saved progress at " + db_->Path() +
                           " could not be saved and are lost: " + DescribeWork(),
                       {"notice.saveLost"});
            break;
        }
    }
}

}  // namespace engine
