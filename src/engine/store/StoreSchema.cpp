/*
 * Classifies a database by its application id and exact schema text, then reads its rows while
 * recomputing what the digest table should hold. ReadStoreShape has to run first, because its
 * result selects the query and the checks in ReadStoreRows. Both return SQLite result codes, with
 * the final SQLITE_DONE turned into SQLITE_OK. *why is filled only for damage detected by the
 * checks here; an error from SQLite itself leaves it untouched.
 */
#include "engine/store/StoreSchema.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// SQLite keeps a table's statement as it was given (less "IF NOT EXISTS"), so these texts are also
// what a file of ours holds in its schema, word for word.
constexpr const char* kCreateProgress =
    "CREATE TABLE progress ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    " value,"
    " checksum INTEGER NOT NULL"
    ") WITHOUT ROWID";
// The primary key and the check together leave room for one row, id 0. SQLite integers are signed,
// so a sum of 2^63 or more is held as a negative number and cast back on reading.
constexpr const char* kCreateDigest =
    "CREATE TABLE progress_digest ("
    " id INTEGER PRIMARY KEY CHECK (id = 0),"
    " rows INTEGER NOT NULL,"
    " sum INTEGER NOT NULL"
    ")";
// The first layout, which files written before checksums still have.
constexpr const char* kLegacyProgress =
    "CREATE TABLE progress ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    " value"
    ") WITHOUT ROWID";

// Equality covers all four fields, so a single changed character in a table's SQL makes the schema
// differ.
struct SchemaRow {
    std::string type, name, table, sql;
    bool operator==(const SchemaRow&) const = default;
};

// The text is fetched before its length, because the fetch may convert the value and the byte
// count must describe the converted form. A NULL column gives an empty string.
std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, column)));
}

int QueryInt(sqlite3* db, const char* sql, int64_t* out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        *out = sqlite3_column_int64(s, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_CORRUPT;  // a pragma or count that yields no row
    }
    sqlite3_finalize(s);
    return rc;
}

// The xor comes before the multiplication; swapping them would change the checksums, and stored
// rows would no longer match.
void Mix(uint64_t& h, uint8_t byte) {
    h ^= byte;
    h *= 0x100000001b3ull;
}

int Corrupt(std::string* why, std::string text) {
    *why = std::move(text);
    return SQLITE_CORRUPT;
}

}  // namespace

// The digest starts at zero rows and sum zero, which is what ReadStoreRows computes for an empty
// progress table. These statements do not set the application id, which ReadStoreShape also
// requires for Current.
const char* const kStoreCreateStatements[3] = {
    kCreateProgress, kCreateDigest, "INSERT INTO progress_digest (id, rows, sum) VALUES (0, 0, 0)"};

int ReadStoreShape(sqlite3* db, StoreShape* shape) {
    int64_t appId = 0;
    int rc = QueryInt(db, "PRAGMA application_id", &appId);
    if (rc != SQLITE_OK) return rc;
    sqlite3_stmt* s = nullptr;
    // Sorting by name gives the order of the expected lists below, where "progress" precedes
    // "progress_digest".
    rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name", -1, &s,
                            nullptr);
    if (rc != SQLITE_OK) return rc;
    std::vector<SchemaRow> schema;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        schema.push_back({ColumnText(s, 0), ColumnText(s, 1), ColumnText(s, 2), ColumnText(s, 3)});
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return rc;

    const std::vector<SchemaRow> current = {{"table", "progress", "progress", kCreateProgress},
                                            {"table", "progress_digest", "progress_digest", kCreateDigest}};
    const std::vector<SchemaRow> legacy = {{"table", "progress", "progress", kLegacyProgress}};
    // Id and schema must both fit: our two tables with an id of 0 count as Foreign, and so does an
    // extra index or table, such as the one ANALYZE creates.
    if (appId == kStoreApplicationId && schema == current)
        *shape = StoreShape::Current;
    else if (appId == 0 && schema.empty())
        *shape = StoreShape::Empty;
    else if (appId == 0 && schema == legacy)
        *shape = StoreShape::Legacy;
    else
        *shape = StoreShape::Foreign;
    return SQLITE_OK;
}

uint64_t StoreRowChecksum(std::string_view key, const StoreValue& value) {
    uint64_t h = 0xcbf29ce484222325ull;
    uint32_t bits = 0;
    if (value.type == StoreValue::Type::Int) {
        Mix(h, kStoreKindInt);
        bits = static_cast<uint32_t>(value.i);
    } else {
        Mix(h, kStoreKindFloat);
        // A NaN is stored as NULL and loses its payload bits, so every NaN is hashed as the same
        // one; otherwise the checksum made from the original could differ from the one made on
        // reading.
        const float f = std::isnan(value.f) ? std::numeric_limits<float>::quiet_NaN() : value.f;
        std::memcpy(&bits, &f, sizeof bits);
    }
    // Shifting fixes the byte order whatever the machine: 258 is mixed as 2, 1, 0, 0. Kind and
    // value always take five bytes, so the key can follow without a separator.
    for (int shift = 0; shift < 32; shift += 8) Mix(h, static_cast<uint8_t>(bits >> shift));
    for (char c : key) Mix(h, static_cast<uint8_t>(c));
    return h;
}

int ReadStoreRows(sqlite3* db, StoreShape shape, StoreRows* rows, std::string* why) {
    const bool checked = shape == StoreShape::Current;
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(
        db,
        checked ? "SELECT key, kind, value, checksum FROM progress" : "SELECT key, kind, value FROM progress",
        -1, &select, nullptr);
    if (rc != SQLITE_OK) return rc;
    StoreDigest found;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = ColumnText(select, 0);
        const int kind = sqlite3_column_int(select, 1);
        const int type = sqlite3_column_type(select, 2);
        StoreValue value{};
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT ||
            sqlite3_column_type(select, 1) != SQLITE_INTEGER) {
            rc = Corrupt(why, "a row of another type");
            break;
        }
        if (kind == kStoreKindInt && type == SQLITE_INTEGER) {
            const int64_t wide = sqlite3_column_int64(select, 2);
            // Checked before narrowing, since 2147483648 would turn into -2147483648, and a Legacy
            // row has no checksum to reveal it.
            if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
                rc = Corrupt(why, "the value of \"" + key + "\" is out of range");
                break;
            }
            value = StoreValue{StoreValue::Type::Int, static_cast<int32_t>(wide), 0.0f};
        } else if (kind == kStoreKindFloat && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
            const float f = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                : static_cast<float>(sqlite3_column_double(select, 2));
            // A REAL we wrote is always a float exactly; anything else was not written by us.
            if (type == SQLITE_FLOAT && static_cast<double>(f) != sqlite3_column_double(select, 2) &&
                !std::isnan(f)) {
                // For example, the double 0.1 narrows to a float that widens back to about
                // 0.1000000015, so it is refused.
                rc = Corrupt(why, "the value of \"" + key + "\" is not a saved float");
                break;
            }
            value = StoreValue{StoreValue::Type::Float, 0, f};
        } else {
            rc = Corrupt(why, "the value of \"" + key + "\" has the wrong type");
            break;
        }
        if (checked) {
            const uint64_t sum = StoreRowChecksum(key, value);
            if (sqlite3_column_type(select, 3) != SQLITE_INTEGER ||
                static_cast<uint64_t>(sqlite3_column_int64(select, 3)) != sum) {
                rc = Corrupt(why, "the row of \"" + key + "\" does not match its checksum");
                break;
            }
            ++found.rows;
            // Unsigned addition wraps and does not depend on order, so the query needs no ORDER
            // BY.
            found.sum += sum;
        }
        rows->emplace_back(std::move(key), value);
    }
    sqlite3_finalize(select);
    // A break above leaves SQLITE_CORRUPT in rc, so damaged rows return here, after the statement
    // is finalized. *rows then still holds the rows read before the bad one.
    if (rc != SQLITE_DONE) return rc;
    if (!checked) return SQLITE_OK;

    sqlite3_stmt* digest = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT id, rows, sum FROM progress_digest", -1, &digest, nullptr);
    if (rc != SQLITE_OK) return rc;
    StoreDigest recorded;
    int digestRows = 0;
    while ((rc = sqlite3_step(digest)) == SQLITE_ROW) {
        ++digestRows;
        // A bad row sets the count to 2 and later rows only raise it, so it cannot come back to
        // the 1 required below.
        if (sqlite3_column_int64(digest, 0) != 0 || sqlite3_column_type(digest, 1) != SQLITE_INTEGER ||
            sqlite3_column_type(digest, 2) != SQLITE_INTEGER)
            digestRows = 2;  // not the one row we write
        recorded.rows = sqlite3_column_int64(digest, 1);
        recorded.sum = static_cast<uint64_t>(sqlite3_column_int64(digest, 2));
    }
    sqlite3_finalize(digest);
    if (rc != SQLITE_DONE) return rc;
    if (digestRows != 1) return Corrupt(why, "the digest is missing or damaged");
    // Catches what row checksums cannot: when a whole row disappears, those that remain still
    // match their own.
    if (recorded != found) return Corrupt(why, "the rows do not add up to the digest (rows lost or added)");
    return SQLITE_OK;
}

}  // namespace engine
