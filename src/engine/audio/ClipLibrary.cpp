/*
 * Finds sound files by name across the data roots, turns them into clips on demand and hands out
 * ids for them. Find goes through PathOf to the settings reader and the synthesiser, then stores
 * the clip; Get maps the id back. An id is an index into a list that only grows, so it stays valid
 * for the library's life.
 */
#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/audio/ClipSettingsReader.h"
#include "engine/audio/ClipSynth.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Names are relative paths of plain segments: "shot", "ui/click". Nothing that could climb out
// of a root or name a hidden file.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t segmentStart = 0;
    // Runs one step past the end so that the last segment is checked like the others. An empty
    // segment ("ui//click") or one starting with a dot ("../shot") is refused.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            if (i == segmentStart || name[segmentStart] == '.') return false;
            segmentStart = i + 1;
            continue;
        }
        char c = name[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::string SoundFile(const std::string& root, std::string_view name) {
    std::string path = root;
    if (!path.empty() && path.back() != '/') path += '/';
    path += "sounds/";
    path.append(name);
    path += ".yaml";
    return path;
}

}  // namespace

ClipLibrary::ClipLibrary(std::vector<std::string> dataRoots) : roots_(std::move(dataRoots)) {}

std::string ClipLibrary::PathOf(std::string_view name) const {
    if (!IsPlainName(name)) return {};
    for (const std::string& root : roots_) {
        std::string path = SoundFile(root, name);
        std::error_code ec;
        // With an error code instead of an exception, a path that cannot be examined counts as
        // absent and the next root is tried.
        if (fs::is_regular_file(path, ec)) return path;
    }
    return {};
}

ClipId ClipLibrary::Find(std::string_view name) {
    if (auto it = byName_.find(std::string(name)); it != byName_.end()) return ClipId{it->second};
    std::string path = PathOf(name);
    if (path.empty()) return {};
    // A throw here or in the synthesis leaves the library unchanged, so no half-made clip gets an
    // id.
    ClipSettings settings = ClipSettingsReader::ReadFile(path);
    auto clip = std::make_unique<Clip>(ClipSynth::Synthesise(settings, std::string(name)));
    int32_t id = static_cast<int32_t>(clips_.size());
    clips_.push_back(std::move(clip));
    byName_.emplace(std::string(name), id);
    return ClipId{id};
}

const Clip* ClipLibrary::Get(ClipId id) const {
    if (id.value < 0 || static_cast<size_t>(id.value) >= clips_.size()) return nullptr;
    return clips_[static_cast<size_t>(id.value)].get();
}

std::vector<std::string> ClipLibrary::AvailableNames() const {
    // The set sorts the names and merges a sound that several roots provide.
    std::set<std::string> names;
    for (const std::string& root : roots_) {
        fs::path dir = fs::path(root) / "sounds";
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".yaml") continue;
            fs::path rel = fs::relative(it->path(), dir, ec);
            // Uses forward slashes on every platform, so "ui/click.yaml" is listed as "ui/click",
            // the form Find takes.
            std::string name = rel.replace_extension().generic_string();
            if (IsPlainName(name)) names.insert(name);
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace engine
