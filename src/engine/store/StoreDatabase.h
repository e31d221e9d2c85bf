#pragma once
// The durable copy of the saved progress store: one SQLite database in WAL mode, opened with an
// exclusive lock that is held until the object is destroyed, so a second running instance cannot
// open the same file. Used by one thread at a time (opened on the frame thread, then used only by
// the store's writer thread, destroyed after that thread has ended).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/StoreBatch.h"
#include "engine/store/StoreValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StoreDatabase {
  public:
    using Rows = std::vector<std::pair<std::string, StoreValue>>;

    // Opens or creates the database at `path` and fills *rows with every stored key. A file that
    // is not a readable store is moved aside to PATH.corrupt-YYYYMMDD-HHMMSS (with its -wal,
    // -shm and -journal), an error naming both paths is logged, and a fresh database is created in its place.
    // Returns null with a message naming the path in *error when the database is in use by another
    // instance or cannot be opened or created at all.
    static std::unique_ptr<StoreDatabase> Open(const std::string& path, Rows* rows, std::string* error);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // Applies the batch as one transaction: all of it or, on failure (rolled back), none of it.
    // `names` maps every id in the batch to its key.
    bool Apply(const StoreBatch& batch, const std::vector<std::string>& names, std::string* error);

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
};

}  // namespace engine
