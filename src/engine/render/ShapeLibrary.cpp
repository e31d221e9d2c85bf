/*
 * Maps art names to shapes held in memory, reading a YAML file from the data roots the first time
 * a name is asked for. Load and LoadIfPresent both try Find, then Locate, and store the result
 * through Add; they differ in that Load throws when the name is invalid or has no file. An id is
 * the shape's position in the list, so it stays the same when its shape is replaced.
 */
#include "engine/render/ShapeLibrary.h"

#include <algorithm>
#include <system_error>

#include "engine/core/LoadContext.h"

namespace engine {
namespace {

std::filesystem::path ArtFile(const std::filesystem::path& root, std::string_view name) {
    return root / "art" / (std::string(name) + ".yaml");
}

}  // namespace

ShapeLibrary::ShapeLibrary(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

void ShapeLibrary::SetRoots(std::vector<std::filesystem::path> roots) {
    roots_ = std::move(roots);
}

bool ShapeLibrary::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    // Walks the parts between slashes: "jets/f86" yields "jets", then "f86", and ends with start
    // at 9, past the size of 8. Refusing ".." keeps the path from climbing out of the art folder,
    // and the colon and backslash test covers Windows drives and separators.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (part.find_first_of("\\:") != std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> ShapeLibrary::Locate(std::string_view name) const {
    if (!IsValidName(name)) return std::nullopt;
    // The first root holding the file wins, so earlier roots override later ones.
    for (const auto& root : roots_) {
        std::filesystem::path file = ArtFile(root, name);
        std::error_code ec;
        // With the error code, a root that can't be examined counts as not having the file instead
        // of throwing.
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

ShapeId ShapeLibrary::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? ShapeId{} : ShapeId{it->second};
}

ShapeId ShapeLibrary::Load(std::string_view name) {
    // Comes before the name check, so a shape registered through Add is found even under a name
    // that could not be a file path.
    if (ShapeId known = Find(name)) return known;
    if (!IsValidName(name))
        throw DataError("\"" + std::string(name) +
                        "\" is not an art name (a relative path like \"jets/f86\")");
    std::optional<std::filesystem::path> file = Locate(name);
    if (!file) {
        std::string looked;
        for (const auto& root : roots_) {
            if (!looked.empty()) looked += ", ";
            looked += ArtFile(root, name).generic_string();
        }
        throw DataError("no art \"" + std::string(name) + "\" (looked for " +
                        (looked.empty() ? "it in no data folder" : looked) + ")");
    }
    return Add(name, VectorShape::LoadFile(*file));
}

ShapeId ShapeLibrary::LoadIfPresent(std::string_view name) {
    if (ShapeId known = Find(name)) return known;
    std::optional<std::filesystem::path> file = Locate(name);
    if (!file) return ShapeId{};
    // Only a missing file is tolerated; errors from reading one that exists still reach the
    // caller.
    return Add(name, VectorShape::LoadFile(*file));
}

ShapeId ShapeLibrary::Add(std::string_view name, VectorShape shape) {
    // Assigns into the existing object, so ids and pointers to that shape stay usable and show the
    // new content.
    if (ShapeId known = Find(name)) {
        *shapes_[known.index] = std::move(shape);
        return known;
    }
    // The new id is the index in both shapes_ and names_, so the two must grow together.
    const auto id = static_cast<int32_t>(shapes_.size());
    shapes_.push_back(std::make_unique<VectorShape>(std::move(shape)));
    names_.emplace_back(name);
    byName_.emplace(std::string(name), id);
    return ShapeId{id};
}

std::string_view ShapeLibrary::Name(ShapeId id) const {
    return Get(id) ? std::string_view(names_[id.index]) : std::string_view{};
}

std::vector<std::string> ShapeLibrary::ListNames() const {
    std::vector<std::string> names;
    for (const auto& root : roots_) {
        std::filesystem::path art = root / "art";
        std::error_code ec;
        if (!std::filesystem::is_directory(art, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(art, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".yaml") continue;
            std::string rel = it->path().lexically_relative(art).generic_string();
            // Cuts the extension, turning "jets/f86.yaml" into "jets/f86", the form Load accepts.
            rel.resize(rel.size() - std::string_view(".yaml").size());
            if (IsValidName(rel)) names.push_back(std::move(rel));
        }
    }
    std::sort(names.begin(), names.end());
    // A name found under several roots is listed once. unique drops only adjacent repeats, hence
    // the sort first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace engine
