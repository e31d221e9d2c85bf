/*
 * Filesystem steps for moving a store aside and for replacing a file with a whole copy. Filesystem
 * and system call errors end up as text in *why plus an empty or false return value.
 * ReplaceWithCopy relies on SyncFile between its copy and its rename.
 */
#include "engine/store/StoreFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

std::string MoveStoreAside(const std::string& path, const std::string& label, std::string* why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string base = path + "." + label + "-" + Timestamp();
    std::string target = base;
    // The -wal name is tested too, since a log left under a name whose main file is gone would be
    // overwritten by the renames below.
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        *why = "could not rename it to " + target + ": " + ec.message();
        return "";
    }
    // SQLite finds these files by the database's name plus the suffix, so they take the same
    // target name to stay paired with it. One that does not exist is passed over.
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

bool SyncFile(const std::string& path, std::string* why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        *why = "could not sync " + path + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

bool ReplaceWithCopy(const std::string& from, const std::string& to, std::string* why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string temp = to + ".copying";
    fs::remove(temp, ec);
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        *why = "could not copy " + from + " to " + temp + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    // Syncing must come before the rename; otherwise a power cut could leave the final name on a
    // file whose data never reached the disk.
    if (!SyncFile(temp, why)) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, to, ec);
    if (ec) {
        *why = "could not rename " + temp + " to " + to + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
