#pragma once
// The game's own texts in Korean and English, from data/strings.yaml:
//
//   hangar.title: {ko: 격납고, en: HANGAR}
//
// one key a line, both languages for every key. A label names its text by `Text.key`; the
// interface writes the text of the language now chosen into it, and again after a change of
// language (`generation` counts the changes).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Strings {
  public:
    enum class Language : uint8_t { Korean, English };

    // Throws DataError "FILE:LINE:COLUMN: KEY: what" for a broken file or a key without both texts.
    static Strings Parse(const std::string& text, const std::string& fileName);
    static Strings Load(const std::string& path);

    // The text in the language now chosen; the key itself for a key the file does not have.
    std::string_view Get(std::string_view key) const;
    bool Has(std::string_view key) const { return texts_.contains(std::string(key)); }
    size_t size() const { return texts_.size(); }

    // The text of `key` with each named placeholder ("{path}") replaced by its value. The text is
    // read once from start to end and values are copied in as they stand, so a value that holds
    // braces or percent signs is never read as a placeholder or a format. A placeholder without a
    // value stays as written.
    using Values = std::vector<std::pair<std::string, std::string>>;
    std::string Fill(std::string_view key, const Values& values) const {
        return Substitute(Get(key), values);
    }
    static std::string Substitute(std::string_view pattern, const Values& values);

    Language language() const { return language_; }
    void SetLanguage(Language l);
    uint32_t generation() const { return generation_; }

    // "ko" and "en"; a locale's language ("ko", "ko_KR", "en-US", ...) gives Korean for Korean and
    // English for any other.
    static const char* Code(Language l) { return l == Language::Korean ? "ko" : "en"; }
    static bool FromCode(std::string_view code, Language* out);
    static Language ForLocale(std::string_view locale);

  private:
    struct Both {
        std::string ko, en;
    };
    std::unordered_map<std::string, Both> texts_;
    Language language_ = Language::Korean;  // the game's own, until the window chooses
    uint32_t generation_ = 1;
};

}  // namespace engine
