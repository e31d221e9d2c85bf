#include "engine/store/StoreDatabase.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/store/StoreFiles.h"

namespace engine {
namespace {

enum class Outcome { Ok, InUse, Damaged, Foreign, CannotWrite };

// `reading`: the step reads what the file holds, so a plain SQL error means the file is not what
// it should be; past that point the same error says nothing about the file.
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
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
            return reading ? Outcome::Damaged : Outcome::CannotWrite;
        default:
            return Outcome::CannotWrite;
    }
}

struct Attempt {
    Outcome outcome = Outcome::CannotWrite;
    sqlite3* db = nullptr;
    std::string why;  // what went wrong, mostly in sqlite's own words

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

// Checks the file and reads its rows; the caller holds a read transaction. A file SQLite finds
// unsound, or whose rows fail their checks, gives SQLITE_CORRUPT with *why set.
int CheckAndRead(sqlite3* db, StoreRows* rows, StoreShape* shape, std::string* why) {
    std::string verdict;
    int rc = QueryText(db, "PRAGMA quick_check", &verdict);
    if (rc != SQLITE_OK) return rc;
    if (verdict != "ok") {
        *why = "damaged: " + verdict;
        return SQLITE_CORRUPT;
    }
    if ((rc = ReadStoreShape(db, shape)) != SQLITE_OK) return rc;
    if (*shape == StoreShape::Foreign || *shape == StoreShape::Empty) return SQLITE_OK;
    std::string damage;
    rc = ReadStoreRows(db, *shape, rows, &damage);
    if (rc != SQLITE_OK) {
        rows->clear();
        if (!damage.empty()) *why = "damaged: " + damage;
    }
    return rc;
}

// Writes every row with its checksum and the digest; inside the caller's transaction.
int WriteAllRows(sqlite3* db, const StoreRows& rows) {
    sqlite3_stmt* insert = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "INSERT INTO progress (key, kind, value, checksum) VALUES (?1, ?2, ?3, ?4)",
                           -1, &insert, nullptr);
    StoreDigest digest;
    for (size_t n = 0; rc == SQLITE_OK && n < rows.size(); ++n) {
        const auto& [key, value] = rows[n];
        const uint64_t sum = StoreRowChecksum(key, value);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, value.type == StoreValue::Type::Int ? kStoreKindInt : kStoreKindFloat);
        if (value.type == StoreValue::Type::Int)
            sqlite3_bind_int(insert, 3, value.i);
        else if (std::isnan(value.f))
            sqlite3_bind_null(insert, 3);
        else
            sqlite3_bind_double(insert, 3, value.f);
        sqlite3_bind_int64(insert, 4, static_cast<int64_t>(sum));
        rc = sqlite3_step(insert);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        sqlite3_reset(insert);
        ++digest.rows;
        digest.sum += sum;
    }
    sqlite3_finalize(insert);
    if (rc != SQLITE_OK) return rc;
    const std::string update = "UPDATE progress_digest SET rows = " + std::to_string(digest.rows) +
                               ", sum = " + std::to_string(static_cast<int64_t>(digest.sum)) +
                               " WHERE id = 0";
    return Exec(db, update.c_str());
}

// A header whose format versions are not 1 (rollback journal) or 2 (WAL) makes SQLite open the
// file read-only or not at all, which would pass for a folder we cannot write to. No SQLite writes
// such a header, so the file is damaged.
bool FormatVersionsAreSound(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[100];
    if (!in.read(header, sizeof header)) return true;  // empty or short: SQLite's own checks decide
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return true;
    const auto sound = [](char v) { return v == 1 || v == 2; };
    return sound(header[18]) && sound(header[19]);
}

// One try at opening `path` as a store. On success the connection holds the file's exclusive lock.
// Everything up to the switch to WAL only reads, so a file found damaged or foreign is left as it
// was.
Attempt TryOpen(const std::string& path, StoreRows* rows) {
    Attempt a;
    if (!FormatVersionsAreSound(path)) {
        a.outcome = Outcome::Damaged;
        a.why = "damaged: the file header holds format versions SQLite never writes";
        return a;
    }
    int rc = sqlite3_open_v2(path.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        a.Fail(rc, "cannot open the file");
        a.outcome = Outcome::CannotWrite;  // nothing was read, so there is nothing to move aside
        return a;
    }
    sqlite3_extended_result_codes(a.db, 1);
    // Until the store is known to be good, closing must not fold a -wal into the file or delete it.
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(a.db, "main") == 1) {
        a.outcome = Outcome::CannotWrite;
        a.why = "the file is read-only";
        return a;
    }
    // Exclusive locking mode holds every lock taken from here on until the connection closes. It is
    // set before WAL is entered so that WAL keeps its index in memory (no -shm file).
    if ((rc = Exec(a.db, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) return a.Fail(rc, "locking");
    if ((rc = Exec(a.db, "BEGIN IMMEDIATE")) != SQLITE_OK) return a.Fail(rc, "reading the file");
    StoreShape shape = StoreShape::Empty;
    std::string damage;
    if ((rc = CheckAndRead(a.db, rows, &shape, &damage)) != SQLITE_OK) {
        a.Fail(rc, "reading the file");
        if (!damage.empty()) a.why = damage;
        return a;
    }
    if (shape == StoreShape::Foreign) {
        a.outcome = Outcome::Foreign;
        a.why = "it is not a Sortie progress store (its tables or application id differ)";
        return a;
    }
    if ((rc = Exec(a.db, "COMMIT")) != SQLITE_OK) return a.Fail(rc, "reading the file");
    a.reading = false;

    std::string mode;
    if ((rc = QueryText(a.db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
        return a.Fail(rc, "enabling WAL");
    if (mode != "wal") {
        a.outcome = Outcome::CannotWrite;
        a.why = "the WAL journal could not be enabled";
        return a;
    }
    // FULL syncs the log at each commit (once a second at most, on the writer thread), so a commit
    // once made survives a power cut as well as a crash.
    if ((rc = Exec(a.db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return a.Fail(rc, "setting sync");
    // A write transaction, even with nothing to write, takes the lock that keeps other instances out.
    if ((rc = Exec(a.db, "BEGIN IMMEDIATE")) != SQLITE_OK) return a.Fail(rc, "locking the file");
    if (shape != StoreShape::Current) {
        // A new file gets our tables; one of the first layout is rewritten with checksums, in the
        // same transaction, so it is never found half upgraded.
        if (shape == StoreShape::Legacy && (rc = Exec(a.db, "DROP TABLE progress")) != SQLITE_OK)
            return a.Fail(rc, "upgrading the file");
        for (const char* sql : kStoreCreateStatements)
            if ((rc = Exec(a.db, sql)) != SQLITE_OK) return a.Fail(rc, "creating the tables");
        const std::string appId = "PRAGMA application_id=" + std::to_string(kStoreApplicationId);
        if ((rc = Exec(a.db, appId.c_str())) != SQLITE_OK) return a.Fail(rc, "creating the tables");
        if ((rc = WriteAllRows(a.db, *rows)) != SQLITE_OK) return a.Fail(rc, "upgrading the file");
    }
    if ((rc = Exec(a.db, "COMMIT")) != SQLITE_OK) return a.Fail(rc, "creating the tables");
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    a.outcome = Outcome::Ok;
    return a;
}

void CloseConnection(sqlite3*& db) {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

// Puts the last-good copy in place of `path` when it verifies. Returns a phrase for the notice.
std::string RestoreLastGood(const std::string& path, bool* restored) {
    namespace fs = std::filesystem;
    *restored = false;
    const std::string copy = LastGoodPath(path);
    std::error_code ec;
    if (!fs::exists(copy, ec)) return "there was no last good copy, so a fresh store was started";
    StoreRows rows;
    std::string why;
    if (!StoreDatabase::Verify(copy, &rows, &why)) {
        std::string moveWhy;
        const std::string aside = MoveStoreAside(copy, "corrupt", &moveWhy);
        return "the last good copy " + copy + " is damaged too (" + why +
               (aside.empty() ? "" : "; moved to " + aside) + "), so a fresh store was started";
    }
    if (!ReplaceWithCopy(copy, path, &why)) return "the last good copy could not be put back (" + why + ")";
    *restored = true;
    return "the progress was restored from the last good copy " + copy;
}

}  // namespace

std::unique_ptr<StoreDatabase> StoreDatabase::Open(const std::string& path, Rows* rows,
                                                   StoreOpening* report) {
    *report = StoreOpening{};
    rows->clear();
    Attempt a = TryOpen(path, rows);
    if (a.outcome == Outcome::Damaged || a.outcome == Outcome::Foreign) {
        CloseConnection(a.db);
        rows->clear();
        const bool foreign = a.outcome == Outcome::Foreign;
        std::string why;
        const std::string aside = MoveStoreAside(path, foreign ? "foreign" : "corrupt", &why);
        if (aside.empty()) {
            // Never written into: the session runs in memory and the file stays as it is.
            report->result = StoreOpening::Result::CannotWrite;
            report->problem = "the saved progress at " + path + " cannot be read (" + a.why +
                              ") and could not be moved aside (" + why + ")";
            return nullptr;
        }
        bool restored = false;
        const std::string healing = RestoreLastGood(path, &restored);
        report->notices.push_back(
            {"the saved progress at " + path + (foreign ? " was set aside: " : " was damaged (") + a.why +
                 (foreign ? "" : ")") + "; it was moved to " + aside + " and " + healing,
             {foreign    ? "notice.saveForeign"
              : restored ? "notice.saveRestored"
                         : "notice.saveFresh",
              {{"aside", aside}}}});
        a = TryOpen(path, rows);
        if (restored && a.outcome != Outcome::Ok && a.outcome != Outcome::InUse &&
            a.outcome != Outcome::CannotWrite) {
            // The copy verified but does not open: drop the restored copy (the original stays
            // beside it) and start fresh.
            CloseConnection(a.db);
            rows->clear();
            std::error_code ec;
            std::filesystem::remove(path, ec);
            a = TryOpen(path, rows);
        }
    }
    if (a.outcome != Outcome::Ok) {
        CloseConnection(a.db);
        if (a.outcome == Outcome::InUse) {
            rows->clear();
            report->result = StoreOpening::Result::InUse;
            report->problem = "the saved progress at " + path +
                              " is in use by another running Sortie; close that one first (two copies "
                              "playing at once would mix their progress)";
            return nullptr;
        }
        // Reading may still work where writing does not (a read-only folder or file, a full disk).
        rows->clear();
        std::string readWhy;
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec) && !Verify(path, rows, &readWhy)) rows->clear();
        report->result = StoreOpening::Result::CannotWrite;
        report->problem = "the saved progress at " + path + " cannot be saved: " + a.why;
        return nullptr;
    }
    std::unique_ptr<StoreDatabase> db(new StoreDatabase(a.db, path));
    std::string why;
    if (!db->Prepare(&why)) {
        report->result = StoreOpening::Result::CannotWrite;
        report->problem = "the saved progress at " + path + " cannot be saved: " + why;
        return nullptr;
    }
    db->sums_.reserve(rows->size());
    for (const auto& [key, value] : *rows) {
        db->sums_.push_back(StoreRowChecksum(key, value));
        ++db->digest_.rows;
        db->digest_.sum += db->sums_.back();
    }
    report->result = StoreOpening::Result::Durable;
    return db;
}

bool StoreDatabase::Verify(const std::string& path, Rows* rows, std::string* why) {
    rows->clear();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto fail = [&](const std::string& text) {
        *why = text;
        rows->clear();
        CloseConnection(db);
        return false;
    };
    if (rc != SQLITE_OK) return fail(std::string("cannot open it: ") + sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // In exclusive mode a WAL file is read without a -shm, which a read-only folder could not hold.
    if ((rc = Exec(db, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK ||
        (rc = Exec(db, "BEGIN")) != SQLITE_OK)
        return fail(std::string("cannot read it: ") + sqlite3_errmsg(db));
    StoreShape shape = StoreShape::Empty;
    std::string damage;
    rc = CheckAndRead(db, rows, &shape, &damage);
    if (rc != SQLITE_OK)
        return fail(!damage.empty() ? damage : std::string("cannot read it: ") + sqlite3_errmsg(db));
    if (shape != StoreShape::Current && shape != StoreShape::Legacy && shape != StoreShape::Empty)
        return fail("it is not a Sortie progress store");
    Exec(db, "COMMIT");
    CloseConnection(db);
    return true;
}

StoreDatabase::StoreDatabase(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

StoreDatabase::~StoreDatabase() {
    for (sqlite3_stmt* s : {begin_, commit_, rollback_, deleteAll_, upsert_, setDigest_}) sqlite3_finalize(s);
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
         "INSERT INTO progress (key, kind, value, checksum) VALUES (?1, ?2, ?3, ?4)"
         " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value,"
         " checksum = excluded.checksum"},
        {&setDigest_, "UPDATE progress_digest SET rows = ?1, sum = ?2 WHERE id = 0"},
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
    // The checksums change only if the transaction commits.
    trialSums_.assign(sums_.begin(), sums_.end());
    StoreDigest digest = digest_;
    bool ok = true;
    if (batch.clearFirst) {
        ok = run(deleteAll_);
        std::fill(trialSums_.begin(), trialSums_.end(), 0);
        digest = StoreDigest{};
    }
    for (size_t n = 0; ok && n < batch.changes.size(); ++n) {
        const StoreChange& c = batch.changes[n];
        const std::string& key = names[c.id];
        const uint64_t sum = StoreRowChecksum(key, c.value);
        if (c.id >= trialSums_.size()) trialSums_.resize(c.id + 1, 0);
        if (trialSums_[c.id] != 0) {
            --digest.rows;
            digest.sum -= trialSums_[c.id];
        }
        trialSums_[c.id] = sum;
        ++digest.rows;
        digest.sum += sum;
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (c.value.type == StoreValue::Type::Int) {
            sqlite3_bind_int(upsert_, 2, kStoreKindInt);
            sqlite3_bind_int(upsert_, 3, c.value.i);
        } else {
            sqlite3_bind_int(upsert_, 2, kStoreKindFloat);
            if (std::isnan(c.value.f))
                sqlite3_bind_null(upsert_, 3);
            else
                sqlite3_bind_double(upsert_, 3, c.value.f);
        }
        sqlite3_bind_int64(upsert_, 4, static_cast<int64_t>(sum));
        ok = run(upsert_);
    }
    if (ok) {
        sqlite3_bind_int64(setDigest_, 1, digest.rows);
        sqlite3_bind_int64(setDigest_, 2, static_cast<int64_t>(digest.sum));
        ok = run(setDigest_);
    }
    if (ok) ok = run(commit_);
    if (!ok) {
        *error = Failure("saving");
        if (!sqlite3_get_autocommit(db_)) run(rollback_);
        return false;
    }
    sums_.swap(trialSums_);
    digest_ = digest;
    return true;
}

bool StoreDatabase::SaveLastGood(std::string* error) {
    namespace fs = std::filesystem;
    const std::string target = LastGoodPath(path_);
    const std::string temp = target + "-new";
    std::error_code ec;
    fs::remove(temp, ec);
    sqlite3* copy = nullptr;
    auto fail = [&](const std::string& text) {
        *error = text;
        CloseConnection(copy);
        fs::remove(temp, ec);
        fs::remove(temp + "-journal", ec);
        return false;
    };
    if (sqlite3_open_v2(temp.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return fail("cannot create " + temp + ": " + sqlite3_errmsg(copy));
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
    if (!backup) return fail("cannot copy to " + temp + ": " + sqlite3_errmsg(copy));
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        return fail("cannot copy to " + temp + ": " +
                    sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished));
    // The copy carries the live file's WAL flag; as a plain file it needs no -wal beside it.
    std::string mode;
    if (QueryText(copy, "PRAGMA journal_mode=DELETE", &mode) != SQLITE_OK || mode != "delete")
        return fail("cannot finish " + temp + ": " + sqlite3_errmsg(copy));
    CloseConnection(copy);
    StoreRows rows;
    std::string why;
    if (!Verify(temp, &rows, &why)) return fail("the copy " + temp + " did not verify: " + why);
    if (!SyncFile(temp, &why)) return fail(why);
    fs::rename(temp, target, ec);
    if (ec) return fail("cannot rename " + temp + " to " + target + ": " + ec.message());
    return true;
}

}  // namespace engine
