#include "engine/store/Store.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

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
// No file, or an empty one (SQLite creates the file before it finds it cannot write to it).
bool HoldsNothing(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? !std::filesystem::exists(path, ec) : size == 0;
}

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
    changedSinceOpen_ = changedSinceOpen_ || changed;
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
    for (auto* node : byId_) node->second.present = false;
    if (writer_) clearPending_ = true;
    changedSinceOpen_ = true;
    if (observer_) observer_(std::string_view(), nullptr);
}

void Store::OpenForPlay(const std::string& path, const std::string& memoryOnlyReason) {
    if (path.empty()) {
        SetMemoryOnlyReason(memoryOnlyReason);
        return;
    }
    std::string error;
    bool inUse = false;
    if (!OpenDurable(path, &error, &inUse) && inUse) throw std::runtime_error(error);
}

bool Store::OpenDurable(const std::string& path, std::string* error, bool* inUse) {
    if (inUse) *inUse = false;
    if (writer_) {
        if (error) *error = "cannot open the saved progress at " + path + ": this store is already open";
        return false;
    }
    const bool existed = !HoldsNothing(path);
    StoreDatabase::Rows rows;
    StoreOpening report;
    auto db = StoreDatabase::Open(path, &rows, &report);
    for (const auto& notice : report.notices) Notify(LogLevel::Error, notice.text, notice.notice);
    if (report.result == StoreOpening::Result::InUse) {
        if (inUse) *inUse = true;
        if (error) *error = report.problem;
        return false;
    }
    ResetMemory();
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (auto& [key, value] : rows) {
        Slot& slot = Insert(key);  // the database holds each key once
        slot.value = value;
        slot.present = true;
        names.push_back(key);
    }
    durablePath_ = path;
    changedSinceOpen_ = false;
    if (!db) {
        // Play goes on in memory; what was read stays, and Close makes one last try.
        problem_ = report.problem;
        fileMissingAtOpen_ = !existed;
        fileReadAtOpen_ = existed && !HoldsNothing(path) && !rows.empty();
        heldAtOpen_ = std::move(rows);
        Notify(LogLevel::Error,
               problem_ + "; this session's progress is kept in memory and is not being saved",
               {"notice.saveInMemory", {{"path", path}}});
        if (error) *error = problem_;
        return false;
    }
    problem_.clear();
    heldAtOpen_.clear();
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
    writer_->DeliverMessages([this](const StoreWriter::Message& m) { Notify(m.level, m.text, m.notice); });
    const bool retry = writer_->Failing();
    if (!clearPending_ && dirty_.empty() && !retry) return;
    // A clock that went backwards counts as a full second having passed.
    if (handedOffOnce_ && realSeconds >= lastHandOff_ && realSeconds - lastHandOff_ < 1.0) return;
    if (!clearPending_ && dirty_.empty())
        writer_->Nudge();  // nothing new, but the failed changes get another try
    else
        HandOff(false);
    lastHandOff_ = realSeconds;
    handedOffOnce_ = true;
}

void Store::CommitSoon() {
    if (!writer_) return;
    writer_->DeliverMessages([this](const StoreWriter::Message& m) { Notify(m.level, m.text, m.notice); });
    HandOff(true);
}

// The one place where changes pass to the writer.
void Store::HandOff(bool keepCopy) {
    if (!writer_ || (!clearPending_ && dirty_.empty() && !keepCopy)) return;
    staging_.clearFirst = clearPending_;
    staging_.keepCopy = keepCopy;
    for (uint32_t id : dirty_) {
        Slot& slot = byId_[id]->second;
        slot.dirty = false;
        staging_.changes.push_back(StoreChange{id, slot.value});
    }
    for (size_t id = writerKnownIds_; id < byId_.size(); ++id) staging_.newNames.push_back(byId_[id]->first);
    writerKnownIds_ = static_cast<uint32_t>(byId_.size());
    const bool changes = clearPending_ || !dirty_.empty();
    writer_->Submit(staging_);
    dirty_.clear();
    clearPending_ = false;
    if (changes) ++handOffs_;
}

void Store::Close() {
    if (!writer_) {
        if (!LastTryToSave())
            Notify(LogLevel::Error,
                   "the progress of this session could not be saved to " + durablePath_ + " (" + problem_ +
                       ") and is lost when the game ends",
                   {"notice.saveLost"});
        durablePath_.clear();
        heldAtOpen_.clear();
        return;
    }
    HandOff(true);
    writer_->Finish();
    writer_->DeliverMessages([this](const StoreWriter::Message& m) { Notify(m.level, m.text, m.notice); });
    closedCommits_ += writer_->Commits();
    closedFailures_ += writer_->Failures();
    writer_.reset();
    clearPending_ = false;
    handedOffOnce_ = false;
    durablePath_.clear();
}

namespace {
bool SameRows(const StoreDatabase::Rows& a, const StoreDatabase::Rows& b) {
    if (a.size() != b.size()) return false;
    auto sorted = [](StoreDatabase::Rows r) {
        std::sort(r.begin(), r.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        return r;
    };
    const auto x = sorted(a), y = sorted(b);
    for (size_t n = 0; n < x.size(); ++n)
        if (x[n].first != y[n].first || !SameValue(x[n].second, y[n].second)) return false;
    return true;
}
}  // namespace

// A store that could not be opened for writing at the start gets one more chance at the end: if
// the file can now be written and still holds exactly what it held then (or still does not exist),
// this session's progress is written over it. Returns false when something was left unsaved.
bool Store::LastTryToSave() {
    if (durablePath_.empty() || !changedSinceOpen_) return true;
    if (!fileReadAtOpen_ && !fileMissingAtOpen_) return false;  // its contents were never known
    if (fileMissingAtOpen_ && !HoldsNothing(durablePath_)) return false;
    StoreDatabase::Rows rows;
    StoreOpening report;
    auto db = StoreDatabase::Open(durablePath_, &rows, &report);
    if (!db || !report.notices.empty() || !SameRows(rows, heldAtOpen_)) return false;
    StoreBatch batch;
    batch.clearFirst = true;
    std::vector<std::string> names;
    for (auto& [key, value] : Snapshot()) {
        batch.changes.push_back(StoreChange{static_cast<uint32_t>(names.size()), value});
        names.push_back(key);
    }
    std::string why;
    if (!db->Apply(batch, names, &why)) return false;
    db->SaveLastGood(&why);
    Notify(LogLevel::Info, "the progress of this session was saved to " + durablePath_ + " after all");
    return true;
}

void Store::SetNoticeSink(NoticeSink sink) {
    noticeSink_ = std::move(sink);
}

void Store::Notify(LogLevel level, const std::string& text, const NoticeText& notice) {
    Log::Write(level, text, notice.empty() ? nullptr : &notice);
    if (noticeSink_) noticeSink_(level, text);
}

std::string Store::SavingProblem() const {
    if (writer_ && writer_->Failing())
        return "the saved progress at " + durablePath_ +
               " cannot be saved right now; the changes are kept and saved once it works again";
    if (!writer_ && !durablePath_.empty()) return problem_ + "; this session's progress is not being saved";
    if (!writer_ && !memoryOnlyReason_.empty())
        return memoryOnlyReason_ + "; this session's progress is not being saved";
    return "";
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
