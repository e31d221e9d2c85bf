#include "engine/store/StoreDatabase.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Kinds stored in the `kind` column. Floats go in as REAL (exact for every float); SQLite keeps no
// NaN, so a NaN float is stored as NULL and read back as NaN.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progress ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    " value"
    ") WITHOUT ROWID";

enum class Outcome { Ok, InUse, Unreadable, Failed };

// `reading`: the step reads what the file holds, so a plain SQL error means its tables differ from
// ours; past that point the same error says nothing about the file.
Outcome Classify(int rc, bool reading) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Outcome::InUse;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_ERROR:
            return reading ? Outcome::Unreadable : Outcome::Failed;
        default:
            return Outcome::Failed;
    }
}

struct Attempt {
    Outcome outcome = Outcome::Failed;
    sqlite3* db = nullptr;
    std::string why;  // sqlite's own words for what went wrong

    bool reading = true;  // still in the steps that only read the file

    Attempt& Fail(int rc, const std::string& what) {
        outcome = Classify(rc, reading);
        why = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        return *this;
    }
};

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Reads every row; the caller holds the transaction that makes this a consistent picture.
int LoadRows(sqlite3* db, StoreDatabase::Rows* rows) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM progress", -1, &select, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const int bytes = sqlite3_column_bytes(select, 0);
        StoreValue value{};
        if (sqlite3_column_int(select, 1) == kKindInt) {
            value.type = StoreValue::Type::Int;
            value.i = static_cast<int32_t>(sqlite3_column_int64(select, 2));
        } else {
            value.type = StoreValue::Type::Float;
            value.f = sqlite3_column_type(select, 2) == SQLITE_NULL
                          ? std::numeric_limits<float>::quiet_NaN()
                          : static_cast<float>(sqlite3_column_double(select, 2));
        }
        rows->emplace_back(std::string(text ? text : "", static_cast<size_t>(bytes)), value);
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs a statement that yields one text row (pragmas); returns its text in *out.
int QueryText(sqlite3* db, const char* sql, std::string* out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        *out = text ? text : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return rc;
}

// One try at opening `path` as a store. On success the connection holds the file's exclusive lock.
// Everything up to the switch to WAL only reads, so a file found unreadable is left as it was.
Attempt TryOpen(const std::string& path, StoreDatabase::Rows* rows) {
    Attempt a;
    int rc = sqlite3_open_v2(path.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        a.Fail(rc, "cannot open the file");
        a.outcome = Outcome::Failed;  // nothing was read, so there is nothing to move aside
        return a;
    }
    sqlite3_extended_result_codes(a.db, 1);
    // Until the store is known to be good, closing must not fold a -wal into the file or delete it.
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(a.db, "main") == 1) {
        a.outcome = Outcome::Failed;
        a.why = "the file is read-only";
        return a;
    }
    // Exclusive locking mode holds every lock taken from here on until the connection closes. It is
    // set before WAL is entered so that WAL keeps its index in memory (no -shm file).
    if ((rc = Exec(a.db, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) return a.Fail(rc, "locking");
    if ((rc = Exec(a.db, "BEGIN IMMEDIATE")) != SQLITE_OK) return a.Fail(rc, "reading the file");
    std::string verdict;
    if ((rc = QueryText(a.db, "PRAGMA quick_check", &verdict)) != SQLITE_OK)
        return a.Fail(rc, "checking the file");
    if (verdict != "ok") {
        a.outcome = Outcome::Unreadable;
        a.why = "damaged: " + verdict;
        return a;
    }
    std::string tables;
    rc = QueryText(a.db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'progress'",
                   &tables);
    if (rc != SQLITE_OK) return a.Fail(rc, "reading the file");
    if (tables != "0" && (rc = LoadRows(a.db, rows)) != SQLITE_OK) {
        rows->clear();
        return a.Fail(rc, "reading the saved values");
    }
    if ((rc = Exec(a.db, "COMMIT")) != SQLITE_OK) return a.Fail(rc, "reading the file");
    a.reading = false;

    std::string mode;
    if ((rc = QueryText(a.db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
        return a.Fail(rc, "enabling WAL");
    if (mode != "wal") {
        a.outcome = Outcome::Failed;
        a.why = "the WAL journal could not be enabled";
        return a;
    }
    // FULL syncs the log at each commit (once a second at most, on the writer thread), so a commit
    // once made survives a power cut as well as a crash.
    if ((rc = Exec(a.db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return a.Fail(rc, "setting sync");
    // A write transaction, even on an existing table, takes the lock that keeps other instances out.
    if ((rc = Exec(a.db, "BEGIN IMMEDIATE")) != SQLITE_OK) return a.Fail(rc, "locking the file");
    if ((rc = Exec(a.db, kCreateTable)) != SQLITE_OK) return a.Fail(rc, "creating the table");
    if ((rc = Exec(a.db, "COMMIT")) != SQLITE_OK) return a.Fail(rc, "creating the table");
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    a.outcome = Outcome::Ok;
    return a;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the database and its journal files to a free PATH.corrupt-<time>[-N]; returns the new path
// of the database, or "" with *why set.
std::string MoveAside(const std::string& path, std::string* why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string base = path + ".corrupt-" + Timestamp();
    std::string target = base;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        *why = "could not rename it to " + target + ": " + ec.message();
        return "";
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            *why = "could not rename " + path + suffix + " to " + target + suffix + ": " + ec.message();
            return "";
        }
    }
    return target;
}

void CloseConnection(sqlite3* db) {
    if (db) sqlite3_close_v2(db);
}

}  // namespace

std::unique_ptr<StoreDatabase> StoreDatabase::Open(const std::string& path, Rows* rows, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return nullptr;
    };
    rows->clear();
    Attempt a = TryOpen(path, rows);
    if (a.outcome == Outcome::Unreadable) {
        CloseConnection(a.db);
        std::string why;
        const std::string aside = MoveAside(path, &why);
        if (aside.empty())
            return fail("the saved progress at " + path + " cannot be read (" + a.why + ") and " + why);
        Log::Error("the saved progress at " + path + " could not be read (" + a.why + "); it was moved to " +
                   aside + " and a fresh store was started");
        a = TryOpen(path, rows);
    }
    if (a.outcome != Outcome::Ok) {
        CloseConnection(a.db);
        rows->clear();
        if (a.outcome == Outcome::InUse)
            return fail("the saved progress at " + path + " is in use by another running Sortie");
        return fail("the saved progress at " + path + " cannot be opened: " + a.why);
    }
    std::unique_ptr<StoreDatabase> db(new StoreDatabase(a.db, path));
    std::string why;
    if (!db->Prepare(&why)) return fail("the saved progress at " + path + " cannot be opened: " + why);
    return db;
}

StoreDatabase::StoreDatabase(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

StoreDatabase::~StoreDatabase() {
    for (sqlite3_stmt* s : {begin_, commit_, rollback_, deleteAll_, upsert_}) sqlite3_finalize(s);
    // Closing in exclusive WAL mode checkpoints the log into the database and removes it.
    sqlite3_close_v2(db_);
}

bool StoreDatabase::Prepare(std::string* error) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&deleteAll_, "DELETE FROM progress"},
        {&upsert_,
         "INSERT INTO progress (key, kind, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
    };
    for (const auto& [slot, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK) {
            *error = Failure(sql);
            return false;
        }
    }
    return true;
}

std::string StoreDatabase::Failure(const char* what) const {
    return std::string(what) + ": " + sqlite3_errmsg(db_);
}

bool StoreDatabase::Apply(const StoreBatch& batch, const std::vector<std::string>& names,
                          std::string* error) {
    auto run = [&](sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE;
    };
    if (!run(begin_)) {
        *error = Failure("starting a transaction");
        return false;
    }
    bool ok = !batch.clearFirst || run(deleteAll_);
    for (size_t n = 0; ok && n < batch.changes.size(); ++n) {
        const StoreChange& c = batch.changes[n];
        const std::string& key = names[c.id];
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (c.value.type == StoreValue::Type::Int) {
            sqlite3_bind_int(upsert_, 2, kKindInt);
            sqlite3_bind_int(upsert_, 3, c.value.i);
        } else {
            sqlite3_bind_int(upsert_, 2, kKindFloat);
            if (std::isnan(c.value.f))
                sqlite3_bind_null(upsert_, 3);
            else
                sqlite3_bind_double(upsert_, 3, c.value.f);
        }
        ok = run(upsert_);
    }
    if (ok) ok = run(commit_);
    if (!ok) {
        *error = Failure("saving");
        if (!sqlite3_get_autocommit(db_)) run(rollback_);
        return false;
    }
    return true;
}

}  // namespace engine
