/*
 * Gives each distinct non-empty string an id equal to its position in texts, while ids leads from
 * the string back to that number. Entries are never removed, so an id keeps its meaning once
 * given.
 */
#include "engine/core/Names.h"

#include <memory>

namespace engine {
namespace {
// One intern table for the whole process, shared by every world: ids are stable for the whole program.
struct NameTable {
    // is_transparent lets find take a string_view without building a std::string.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> ids;
    // Each string has its own allocation, so views returned by Text survive growth of the vector.
    std::vector<std::unique_ptr<std::string>> texts;
    // Position 0 holds the empty name, so the first interned string gets id 1.
    NameTable() { texts.push_back(std::make_unique<std::string>()); }
};
NameTable& Table() {
    static NameTable table;
    return table;
}
}  // namespace

NameId Names::Intern(std::string_view name) {
    if (name.empty()) return {};
    auto& t = Table();
    auto it = t.ids.find(name);
    if (it != t.ids.end()) return {it->second};
    uint32_t id = static_cast<uint32_t>(t.texts.size());
    t.texts.push_back(std::make_unique<std::string>(name));
    t.ids.emplace(*t.texts.back(), id);
    return {id};
}

NameId Names::Find(std::string_view name) {
    if (name.empty()) return {};
    auto& t = Table();
    auto it = t.ids.find(name);
    return it == t.ids.end() ? NameId{} : NameId{it->second};
}

std::string_view Names::Text(NameId id) {
    auto& t = Table();
    return id.value < t.texts.size() ? std::string_view(*t.texts[id.value]) : std::string_view();
}

uint32_t Names::Count() {
    return static_cast<uint32_t>(Table().texts.size());
}

}  // namespace engine
