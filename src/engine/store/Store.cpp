/*
 * Serves reads from a memory map and passes changes on to a writer in batches. A write updates its
 * key's slot and, when the value differs, queues the slot's id; Tick, CommitSoon and Close turn
 * the queue into a batch through HandOff. Ids tie it together: a slot's id is its index in byId_
 * and also in the writer's name list, so both lists must grow in the same order. Without a writer
 * nothing is queued.
 */
#include "engine/store/Store.h"

#include <algorithm>
#include <cstring>

#include "engine/store/StoreDatabase.h"
#include "engine/store/StoreWriter.h"

namespace engine {

Store::Store() = default;

Store::~Store() {
    Close();
}

int32_t Store::GetInt(std::string_view key, int32_t def) const {
    const auto it = map_.find(key);
    if (it == map_.end() || !it->second.present || it->second.value.type != StoreValue::Type::Int) return def;
    return it->second.value.i;
}

float Store::GetFloat(std::string_view key, float def) const {
    const auto it = map_.find(key);
    if (it == map_.end() || !it->second.present || it->second.value.type != StoreValue::Type::Float)
        return def;
    return it->second.value.f;
}

void Store::SetInt(std::string_view key, int32_t value) {
    Write(key, StoreValue{StoreValue::Type::Int, value, 0.0f});
}

void Store::SetFloat(std::string_view key, float value) {
    Write(key, StoreValue{StoreValue::Type::Float, 0, value});
}

// Out of line so that the write of a key that exists, the steady case, stays small.
Store::Slot& Store::Insert(std::string_view key) {
    // The key must not be in the map yet: emplace would then return the existing slot, which would
    // get a second id and a second byId_ entry.
    auto it = map_.emplace(std::string(key), Slot{}).first;
    it->second.id = static_cast<uint32_t>(byId_.size());
    byId_.push_back(&*it);
    return it->second;
}

namespace {
bool SameValue(const StoreValue& a, const StoreValue& b) {
    if (a.type != b.type) return false;
    if (a.type == StoreValue::Type::Int) return a.i == b.i;
    return std::memcmp(&a.f, &b.f, sizeof a.f) == 0;  // bitwise, so -0 and NaN payloads count too
}
}  // namespace

void Store::Write(std::string_view key, StoreValue value) {
    const auto it = map_.find(key);
    Slot& slot = it != map_.end() ? it->second : Insert(key);
    // Rewriting the value a key already holds (the hangar's scroll position, a battle status that
    // did not change this frame) needs no trip to the disk.
    const bool changed = !slot.present || !SameValue(slot.value, value);
    slot.value = value;
    slot.present = true;
    // The flag keeps an id from being queued twice. Three different values written between
    // hand-offs become one change, carrying the last value.
    if (writer_ && changed && !slot.dirty) {
        slot.dirty = true;
        dirty_.push_back(slot.id);
    }
    if (observer_) observer_(byId_[slot.id]->first, &slot.value);
}

void Store::DeleteAll() {
    // Slots stay (absent) so that the keys written again right after cost no allocation.
    for (uint32_t id : dirty_) byId_[id]->second.dirty = false;
    dirty_.clear();
    // Being absent also makes the next write count as a change even if the value is the same,
    // which it must, since the clear removes the stored row.
    for (auto* node : byId_) node->second.present = false;
    if (writer_) clearPending_ = true;
    if (observer_) observer_(std::string_view(), nullptr);
}

bool Store::OpenDurable(const std::string& path, std::string* error) {
    if (writer_) {
        if (error) *error = "cannot open the saved progress at " + path + ": this store is already open";
        return false;
    }
    StoreDatabase::Rows rows;
    auto db = StoreDatabase::Open(path, &rows, error);
    if (!db) return false;
    // Memory is replaced only once the database has opened, so a failed open leaves the current
    // contents alone.
    ResetMemory();
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (auto& [key, value] : rows) {
        // Ids start at 0 after the reset and follow row order, as does names, so both agree.
        // Insert must come before the key is moved from.
        Slot& slot = Insert(key);  // the database holds each key once
        slot.value = value;
        slot.present = true;
        names.push_back(std::move(key));
    }
    writerKnownIds_ = static_cast<uint32_t>(byId_.size());
    staging_.Reserve();
    writer_ = std::make_unique<StoreWriter>(std::move(db), std::move(names));
    return true;
}

void Store::ResetMemory() {
    map_.clear();
    byId_.clear();
    dirty_.clear();
    clearPending_ = false;
    writerKnownIds_ = 0;
    handedOffOnce_ = false;
}

void Store::Tick(double realSeconds) {
    if (!writer_) return;
    writer_->DeliverMessages();
    if (!clearPending_ && dirty_.empty()) return;
    // A clock that went backwards counts as a full second having passed.
    if (handedOffOnce_ && realSeconds >= lastHandOff_ && realSeconds - lastHandOff_ < 1.0) return;
    HandOff();
    lastHandOff_ = realSeconds;
    handedOffOnce_ = true;
}

void Store::CommitSoon() {
    if (!writer_) return;
    writer_->DeliverMessages();
    HandOff();
}

void Store::HandOff() {
    if (!writer_ || (!clearPending_ && dirty_.empty())) return;
    staging_.clearFirst = clearPending_;
    for (uint32_t id : dirty_) {
        Slot& slot = byId_[id]->second;
        slot.dirty = false;
        // The value is read from the slot now, not when it was queued, so it is the latest one.
        staging_.changes.push_back(StoreChange{id, slot.value});
    }
    // Names go out for every new id, dirty or not, so that a key written and then cleared leaves
    // no gap in the writer's list. With 3 ids known and 5 in byId_, names 3 and 4 are sent.
    for (size_t id = writerKnownIds_; id < byId_.size(); ++id) staging_.newNames.push_back(byId_[id]->first);
    writerKnownIds_ = static_cast<uint32_t>(byId_.size());
    writer_->Submit(staging_);
    dirty_.clear();
    clearPending_ = false;
    ++handOffs_;
}

void Store::Close() {
    if (!writer_) return;
    HandOff();
    writer_->Finish();
    // Comes after Finish so that messages from the last commit are delivered too; the counters are
    // then saved before the writer is destroyed.
    writer_->DeliverMessages();
    closedCommits_ += writer_->Commits();
    closedFailures_ += writer_->Failures();
    writer_.reset();
    clearPending_ = false;
    handedOffOnce_ = false;
}

void Store::SetObserver(Observer o) {
    observer_ = std::move(o);
}

std::vector<std::pair<std::string, StoreValue>> Store::Snapshot() const {
    std::vector<std::pair<std::string, StoreValue>> out;
    for (const auto& [key, slot] : map_)
        if (slot.present) out.emplace_back(key, slot.value);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

StoreStats Store::Stats() const {
    StoreStats s;
    s.handOffs = handOffs_;
    s.commits = closedCommits_ + (writer_ ? writer_->Commits() : 0);
    s.failedCommits = closedFailures_ + (writer_ ? writer_->Failures() : 0);
    return s;
}

}  // namespace engine
