#pragma once
// Interned names. Operation names, message names and tags are interned once (at load or at class
// registration) to small integer ids; dispatch compares ids, never strings.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct NameId {
    uint32_t value = 0;  // 0 is the empty name
    constexpr bool operator==(const NameId&) const = default;
    constexpr bool empty() const { return value == 0; }
};

class Names {
  public:
    // Returns the id of `name`, interning it on first sight. "" is always id 0.
    static NameId Intern(std::string_view name);
    // The id if already interned, else the empty id (never interns: safe on untrusted text).
    static NameId Find(std::string_view name);
    static std::string_view Text(NameId id);
    static uint32_t Count();
};

}  // namespace engine
