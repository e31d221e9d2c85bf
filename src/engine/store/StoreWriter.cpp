#include "engine/store/StoreWriter.h"

#include <pthread.h>

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Appends `from` to `into` as if `from` happened after it: a clear in `from` drops what came before.
void Join(StoreBatch& into, StoreBatch& from) {
    if (from.clearFirst) {
        into.changes.clear();
        into.clearFirst = true;
    }
    into.changes.insert(into.changes.end(), from.changes.begin(), from.changes.end());
    for (auto& name : from.newNames) into.newNames.push_back(std::move(name));
}

}  // namespace

StoreWriter::StoreWriter(std::unique_ptr<StoreDatabase> db, std::vector<std::string> names)
    : db_(std::move(db)), names_(std::move(names)) {
    queued_.Reserve();
    work_.Reserve();
    thread_ = std::thread([this] { Run(); });
}

StoreWriter::~StoreWriter() {
    Finish();
}

void StoreWriter::Submit(StoreBatch& staged) {
    {
        std::lock_guard lock(mutex_);
        if (queued_.Empty())
            std::swap(queued_, staged);  // the buffers circulate, so no period allocates anew
        else
            Join(queued_, staged);
        staged.Reset();
    }
    wake_.notify_one();
}

void StoreWriter::Finish() {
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
    if (!retry_) {
        std::swap(work_, queued_);
        queued_.Reset();
        return;
    }
    // Joining a failed batch: keep one entry per key so that a long failing stretch stays small.
    if (queued_.clearFirst) {
        work_.changes.clear();
        work_.clearFirst = true;
    }
    posById_.assign(names_.size(), -1);
    for (size_t n = 0; n < work_.changes.size(); ++n) posById_[work_.changes[n].id] = static_cast<int32_t>(n);
    for (const StoreChange& c : queued_.changes) {
        int32_t& pos = posById_[c.id];
        if (pos >= 0) {
            work_.changes[static_cast<size_t>(pos)].value = c.value;
        } else {
            pos = static_cast<int32_t>(work_.changes.size());
            work_.changes.push_back(c);
        }
    }
    queued_.Reset();
}

bool StoreWriter::CommitWork() {
    std::string error;
    if (db_->Apply(work_, names_, &error)) {
        if (retry_) Log::Info("the saved progress at " + db_->Path() + " is being saved again");
        retry_ = false;
        work_.Reset();
        commits_.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    if (!retry_)
        Log::Error("the saved progress at " + db_->Path() + " could not be saved (" + error +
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
                Log::Error("the last changes to the saved progress at " + db_->Path() +
                           " could not be saved and are lost");
            break;
        }
    }
}

}  // namespace engine
