#pragma once
// The durable copy of the saved progress store: one SQLite database in WAL mode, opened with an
// exclusive lock that is held until the object is destroyed, so a second running instance cannot
// open the same file. Used by one thread at a time (opened on the frame thread, then used only by
// the store's writer thread, destroyed after that thread has ended).
//
// Every value is checked when the file is read (StoreSchema.h). A file found damaged, or one that
// is not a store of ours, is never written into: it is moved aside (StoreFiles.h) and replaced by
// the last-good copy when that copy verifies, else by a fresh store.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Notices.h"
#include "engine/store/StoreBatch.h"
#include "engine/store/StoreSchema.h"
#include "engine/store/StoreValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// What opening found. `notices` are for the player: what was wrong with the file and what was done
// about it (moved aside, restored from the last good copy): the log's line, naming the paths, and
// the notice for the window.
struct StoreOpening {
    enum class Result {
        Durable,      // open for writing
        CannotWrite,  // no durable store (folder missing or read-only, disk full, ...): `problem` says
                      // why; the rows given back are what could be read without writing, if anything
        InUse,        // held by another running instance: `problem` says so
    };
    Result result = Result::CannotWrite;
    std::string problem;
    struct Notice {
        std::string text;
        NoticeText notice;
    };
    std::vector<Notice> notices;
};

class StoreDatabase {
  public:
    using Rows = StoreRows;

    // Opens or creates the database at `path` and fills *rows with every stored key, in the order
    // that gives key ids (row n is id n). Returns null unless report->result is Durable.
    static std::unique_ptr<StoreDatabase> Open(const std::string& path, Rows* rows, StoreOpening* report);
    // Reads the database at `path` without writing anything (read-only connection) and checks it
    // as Open does; false with *why set when it is not a sound store of ours.
    static bool Verify(const std::string& path, Rows* rows, std::string* why);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // Applies the batch as one transaction: all of it or, on failure (rolled back), none of it.
    // `names` maps every id in the batch to its key.
    bool Apply(const StoreBatch& batch, const std::vector<std::string>& names, std::string* error);

    // Writes a copy of the database (SQLite's online backup) to PATH.lastgood-new, verifies it and
    // renames it over PATH.lastgood. The previous last-good copy stays unless the new one is good.
    bool SaveLastGood(std::string* error);

    const std::string& Path() const { return path_; }

  private:
    StoreDatabase(sqlite3* db, std::string path);
    bool Prepare(std::string* error);
    std::string Failure(const char* what) const;

    sqlite3* db_;
    std::string path_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* setDigest_ = nullptr;
    // Checksum of each key's row by id (0: no row), and their digest, as committed.
    std::vector<uint64_t> sums_;
    StoreDigest digest_;
    std::vector<uint64_t> trialSums_;  // the same while a transaction is being applied
};

}  // namespace engine
