#pragma once
// The saved progress store: 32-bit integers and floats under case-sensitive text keys.
//
// Reads and writes work on the memory cache only and are meant for the frame thread; nothing here
// touches the disk inside a frame. With a durable backend open, the changes made since the last
// hand-off are given to a writer thread (at most once a second from Tick, at once from CommitSoon
// and Close), which commits each hand-off as one SQLite transaction. A crash therefore loses at most
// the changes not yet handed off and never leaves part of a hand-off on disk.
//
// Everything here is called on the frame thread. Messages from the writer thread (a commit that
// failed, and its recovery) reach engine::Log on the frame thread, from Tick, CommitSoon or Close.
//
// Type rule: a key holds the type of its last write. Reading it as the other type yields the
// caller's default (the key is not converted and stays as it is).
//
// Writing the value a key already holds is not a change: it is seen by the observer but gives the
// writer nothing to do.
//
// Steady-state cost: reading or writing a key that already exists allocates nothing, and neither
// does a hand-off that carries no key the writer has not seen before.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/StoreBatch.h"
#include "engine/store/StoreValue.h"

namespace engine {

// Counters for tests and debugging; read on the frame thread.
struct StoreStats {
    uint64_t handOffs = 0;       // batches given to the writer thread
    uint64_t commits = 0;        // transactions the writer committed
    uint64_t failedCommits = 0;  // transactions that failed (their changes are retried)
};

class StoreWriter;

class Store {
  public:
    Store();   // memory only, no durable backend (tests, sim without --store)
    ~Store();  // same as Close()
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    int32_t GetInt(std::string_view key, int32_t def) const;
    float GetFloat(std::string_view key, float def) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void DeleteAll();

    // Opens or creates the SQLite database at `path` (WAL journal, exclusive lock held until Close)
    // and replaces the memory contents with what it holds. Call it before the first write.
    // Every value is checked as it is read; a file that is damaged, or is not a store of ours, is
    // never written into (see StoreDatabase.h):
    // - it is renamed to PATH.corrupt-YYYYMMDD-HHMMSS or PATH.foreign-YYYYMMDD-HHMMSS (with its -wal,
    //   -shm and -journal beside it), the last-good copy PATH.lastgood takes its place when that copy
    //   verifies (else the store starts fresh), a notice names the paths, and this returns true.
    // Returns false with a message naming the path in *error when there is no durable store:
    // - held by another running instance: *inUse is set; two writers would mix progress, so the
    //   caller should not go on with this store;
    // - otherwise (a folder that is missing or read-only, a full disk, a file that cannot be moved
    //   aside): the store works in memory, holding what could be read from the file, if anything;
    //   a notice tells the player that this session's progress is not being saved, and at Close one
    //   last try is made to save it (see Close).
    bool OpenDurable(const std::string& path, std::string* error, bool* inUse = nullptr);
    // How a game opens the store it plays on: durable at `path` (OpenDurable) where it can be, else
    // in memory, which the store tells the player. Throws std::runtime_error with OpenDurable's
    // message only when another running copy holds the file. An empty `path` keeps the store in
    // memory, with `memoryOnlyReason` as what SavingProblem says ("" to say nothing).
    void OpenForPlay(const std::string& path, const std::string& memoryOnlyReason = {});
    bool IsDurable() const { return writer_ != nullptr; }

    // Once per frame with real (wall) time in seconds: hands the changes since the last hand-off to
    // the writer when at least a second has passed since the previous hand-off made here.
    void Tick(double realSeconds);
    // Hands the changes off now (scene load, going to the background); never waits for the disk.
    void CommitSoon();
    // Final hand-off, waits for the writer to commit it, closes the database. The store stays usable
    // as a memory-only store afterwards. A notice says what could not be saved, if anything.
    void Close();

    // Notices are how the store tells the player about its trouble (a damaged file healed, progress
    // that cannot be saved). Each goes to engine::Log and, when set, to this sink, which a host
    // shows in its window. Called on the frame thread.
    using NoticeSink = std::function<void(LogLevel level, const std::string& text)>;
    void SetNoticeSink(NoticeSink sink);
    // What keeps progress from being saved right now, or "" while saving works (or was never asked
    // for). For screens that want to keep saying it (a help panel).
    std::string SavingProblem() const;
    // For a host that has nowhere to keep the progress at all (no data folder): SavingProblem then
    // says `why` while the store is not durable. Tells nobody by itself.
    void SetMemoryOnlyReason(std::string why) { memoryOnlyReason_ = std::move(why); }

    // Sees every write with its key and value, and every clear-all as an empty key with no value.
    using Observer = std::function<void(std::string_view key, const StoreValue* valueOrNullForClear)>;
    void SetObserver(Observer o);

    // Everything currently held, sorted by key.
    std::vector<std::pair<std::string, StoreValue>> Snapshot() const;
    StoreStats Stats() const;

  private:
    // Not noexcept on purpose: libstdc++ then keeps each node's hash code (as it does for
    // std::hash<std::string>), so a lookup does not hash every key it passes in its bucket.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // One per key ever seen; a cleared key keeps its slot (absent) so that writing it again later
    // allocates nothing and keeps its id.
    struct Slot {
        StoreValue value{};
        uint32_t id = 0;
        bool present = false;
        bool dirty = false;  // changed since the last hand-off
    };
    using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

    [[gnu::noinline]] Slot& Insert(std::string_view key);
    void Write(std::string_view key, StoreValue value);
    void HandOff(bool keepCopy);
    void Notify(LogLevel level, const std::string& text, const NoticeText& notice = {});
    bool LastTryToSave();
    void ResetMemory();

    Map map_;
    std::vector<Map::value_type*> byId_;  // map nodes never move, so these stay valid
    std::vector<uint32_t> dirty_;         // ids whose slot is dirty, each once
    bool clearPending_ = false;           // a clear-all happened since the last hand-off
    uint32_t writerKnownIds_ = 0;         // ids below this have had their name given to the writer
    double lastHandOff_ = 0;
    bool handedOffOnce_ = false;
    uint64_t handOffs_ = 0;
    uint64_t closedCommits_ = 0;  // counts of writers already closed
    uint64_t closedFailures_ = 0;
    Observer observer_;
    NoticeSink noticeSink_;
    std::string durablePath_;       // the path given to OpenDurable, while durable or wanted durable
    std::string problem_;           // why the store is not durable although a path was given
    std::string memoryOnlyReason_;  // why no path was given, from the host
    // When the durable store could not be opened for writing: what the file held at that moment
    // (if it could be read), so that a last try at Close only writes over exactly that.
    bool fileReadAtOpen_ = false;
    bool fileMissingAtOpen_ = false;
    std::vector<std::pair<std::string, StoreValue>> heldAtOpen_;
    bool changedSinceOpen_ = false;
    StoreBatch staging_;  // reused hand-off buffer
    std::unique_ptr<StoreWriter> writer_;
};

}  // namespace engine
