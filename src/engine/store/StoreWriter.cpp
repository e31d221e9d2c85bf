#include "engine/store/StoreWriter.h"

#include <pthread.h>

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Joins `from` into `into` as if it came after it, keeping one change per key so that a batch never
// holds more changes than there are keys, however long the writer is held up. `pos` maps an id to
// the index of its change in `into` (-1: none) and is kept up to date.
void JoinUnique(StoreBatch& into, const StoreBatch& from, std::vector<int32_t>& pos) {
    if (from.clearFirst) {
        for (const StoreChange& c : into.changes) pos[c.id] = -1;
        into.changes.clear();
        into.clearFirst = true;
    }
    for (const StoreChange& c : from.changes) {
        if (c.id >= pos.size()) pos.resize(c.id + 1, -1);  // only when keys are new
        int32_t& at = pos[c.id];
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

void StoreWriter::Finish() {
    if constexpr (!kThreaded) {
        if (db_ && retry_ && !CommitWork())
            Report(LogLevel::Error, "the last changes to the saved progress at " + db_->Path() +
                                        " could not be saved and are lost");
        db_.reset();
        return;
    }
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    db_.reset();
}

void StoreWriter::TakeQueued() {
    for (auto& name : queued_.newNames) names_.push_back(std::move(name));
    queued_.newNames.clear();
    if (queued_.Empty()) return;
    for (const StoreChange& c : queued_.changes) queuedPos_[c.id] = -1;
    if (!retry_) {
        std::swap(work_, queued_);  // work_ was emptied by its commit; the buffers trade places
    } else {
        posById_.assign(names_.size(), -1);
        for (size_t n = 0; n < work_.changes.size(); ++n)
            posById_[work_.changes[n].id] = static_cast<int32_t>(n);
        JoinUnique(work_, queued_, posById_);
    }
    queued_.Reset();
}

void StoreWriter::Report(LogLevel level, std::string text) {
    std::lock_guard lock(messagesMutex_);
    messages_.emplace_back(level, std::move(text));
    hasMessages_.store(true, std::memory_order_release);
}

void StoreWriter::DeliverMessages() {
    if (!hasMessages_.load(std::memory_order_acquire)) return;
    std::vector<std::pair<LogLevel, std::string>> taken;
    {
        std::lock_guard lock(messagesMutex_);
        taken.swap(messages_);
        hasMessages_.store(false, std::memory_order_relaxed);
    }
    for (const auto& [level, text] : taken) Log::Write(level, text);
}

bool StoreWriter::CommitWork() {
    std::string error;
    if (db_->Apply(work_, names_, &error)) {
        if (retry_) Report(LogLevel::Info, "the saved progress at " + db_->Path() + " is being saved again");
        retry_ = false;
        work_.Reset();
        commits_.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    if (!retry_)
        Report(LogLevel::Error, "the saved progress at " + db_->Path() + " could not be saved (" + error +
                                    "); trying again with the next changes");
    retry_ = true;
    failures_.fetch_add(1, std::memory_order_relaxed);
    return false;
}

void StoreWriter::Run() {
    pthread_setname_np(pthread_self(), "sortie-store");
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queued_.Empty(); });
        const bool stopping = stop_;
        TakeQueued();
        if (work_.changes.empty() && !work_.clearFirst) {
            if (stopping) break;
            continue;
        }
        lock.unlock();
        const bool ok = CommitWork();
        lock.lock();
        if (stopping && queued_.Empty()) {
            if (!ok)
                Report(LogLevel::Error, "the last changes to the saved progress at " + db_->Path() +
                                            " could not be saved and are lost");
            break;
        }
    }
}

}  // namespace engine
