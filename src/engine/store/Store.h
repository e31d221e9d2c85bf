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
    // - A file that is not a readable store is renamed to PATH.corrupt-YYYYMMDD-HHMMSS (with its -wal,
    //   -shm and -journal beside it, if any), one error naming both paths goes to engine::Log, and the store
    //   starts fresh at PATH; this returns true.
    // - A database held by another running instance, or one that cannot be opened or created at all
    //   (missing folder, no permission): returns false with a message naming the path in *error, and
    //   the store stays memory-only.
    bool OpenDurable(const std::string& path, std::string* error);
    bool IsDurable() const { return writer_ != nullptr; }

    // Once per frame with real (wall) time in seconds: hands the changes since the last hand-off to
    // the writer when at least a second has passed since the previous hand-off made here.
    void Tick(double realSeconds);
    // Hands the changes off now (scene load, going to the background); never waits for the disk.
    void CommitSoon();
    // Final hand-off, waits for the writer to commit it, closes the database. The store stays usable
    // as a memory-only store afterwards.
    void Close();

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
    void HandOff();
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
    StoreBatch staging_;  // reused hand-off buffer
    std::unique_ptr<StoreWriter> writer_;
};

}  // namespace engine
