#pragma once
// The files around a progress database: the rolling last-good copy beside it and the places a
// damaged or foreign file is moved to. Names, for a store at PATH:
//   PATH.lastgood                the last copy that was verified good (written whole, then renamed)
//   PATH.lastgood-new            a copy being written; never read
//   PATH.corrupt-YYYYMMDD-HHMMSS a file found damaged, kept as it was (with its -wal, -shm, -journal)
//   PATH.foreign-YYYYMMDD-HHMMSS a database that is not a store of ours, kept as it was
// A second move in the same second adds "-2", "-3", ... so that no kept file is ever replaced.
#include <string>

namespace engine {

inline std::string LastGoodPath(const std::string& path) {
    return path + ".lastgood";
}

// Renames `path` and its journal files to a free PATH.<label>-<time>[-N]; returns the new path of
// the file, or "" with *why set (then nothing of `path` was renamed, or only its journal files).
std::string MoveStoreAside(const std::string& path, const std::string& label, std::string* why);

// Copies `from` to `to` through a temporary file beside `to` that is synced and then renamed over
// it, so `to` is always either its old self or a whole copy. Returns false with *why set.
bool ReplaceWithCopy(const std::string& from, const std::string& to, std::string* why);

// Syncs a file's data to the disk; false with *why set.
bool SyncFile(const std::string& path, std::string* why);

}  // namespace engine
