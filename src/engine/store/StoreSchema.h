#pragma once
// The shape of a progress database and how its contents are checked when read.
//
// Every row carries a checksum of its key, kind and value, and one more table holds the number of
// rows and the wrapping sum of their checksums. A read believes a file only when SQLite finds its
// pages sound, its tables are exactly ours, every row matches its checksum and the rows add up to
// the recorded digest, so a flipped bit, a lost row or a truncated page is detected instead of read
// as progress. The file also carries our application id, which tells our files from other programs'.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/StoreValue.h"

struct sqlite3;

namespace engine {

// The SQLite application id of a progress database ("SRTI").
constexpr int32_t kStoreApplicationId = 0x53525449;

// Kinds stored in the `kind` column. Floats go in as REAL (exact for every float); SQLite keeps no
// NaN, so a NaN float is stored as NULL and read back as NaN.
constexpr int kStoreKindInt = 0;
constexpr int kStoreKindFloat = 1;

// The statements that make a fresh store, in order (inside one transaction).
extern const char* const kStoreCreateStatements[3];

// What a database file is, from its schema and application id.
enum class StoreShape {
    Empty,    // no tables at all: a new file, ours to fill
    Legacy,   // our first layout (one `progress` table, no checksums): read, then upgraded
    Current,  // ours as it is now
    Foreign,  // another program's, or ours with tables we do not know: never ours to write
};

// Reads the schema (the caller holds a read transaction). Returns an SQLite result code.
int ReadStoreShape(sqlite3* db, StoreShape* shape);

// The checksum of one row: FNV-1a (64-bit) over the kind, the value's four bytes as stored (little
// endian; a NaN float as the canonical quiet NaN) and the key's bytes. Any change of one byte
// changes it.
uint64_t StoreRowChecksum(std::string_view key, const StoreValue& value);

// Number of rows and the wrapping sum of their checksums.
struct StoreDigest {
    int64_t rows = 0;
    uint64_t sum = 0;
    bool operator==(const StoreDigest&) const = default;
};

using StoreRows = std::vector<std::pair<std::string, StoreValue>>;

// Reads every row of a Legacy or Current database into *rows (the caller holds a read
// transaction). Returns an SQLite result code; SQLITE_CORRUPT with *why set when a value does not
// match its checksum or the rows do not match the digest (Current), or a value's type is not one we
// write (both).
int ReadStoreRows(sqlite3* db, StoreShape shape, StoreRows* rows, std::string* why);

}  // namespace engine
