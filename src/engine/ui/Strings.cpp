/*
 * Reads a YAML map of Korean and English texts into a table and looks texts up in the language now
 * chosen. Load takes in the whole file and hands it to Parse, which returns a full table or throws
 * DataError at the first fault, so a half-read table does not get out. SetLanguage raises a
 * counter, and code that shows texts compares that counter with its own copy to learn that its
 * labels are stale.
 */
#include "engine/ui/Strings.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/LoadContext.h"

namespace engine {
namespace {

std::string Where(const std::string& file, const YAML::Mark& m) {
    return file + ":" + std::to_string(m.line + 1) + ":" + std::to_string(m.column + 1) + ": ";
}

}  // namespace

Strings Strings::Parse(const std::string& text, const std::string& fileName) {
    Strings s;
    YAML::Node root;
    try {
        root = YAML::Load(text);
    } catch (const YAML::ParserException& e) {
        throw DataError(Where(fileName, e.mark) + "bad YAML: " + e.msg);
    }
    // An empty file parses to a null node and gives an empty table, with which Get returns each
    // key as it stands.
    if (root.IsNull()) return s;
    if (!root.IsMap()) throw DataError(Where(fileName, root.Mark()) + "expected a map of texts by key");
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string key = it->first.IsScalar() ? it->first.Scalar() : "?";
        const YAML::Node v = it->second;
        if (!v.IsMap()) throw DataError(Where(fileName, v.Mark()) + key + ": expected {ko: TEXT, en: TEXT}");
        Both both;
        for (const char* lang : {"ko", "en"}) {
            const YAML::Node t = v[lang];
            if (!t || !t.IsScalar())
                throw DataError(Where(fileName, v.Mark()) + key + ": no " + lang + " text");
            (std::string(lang) == "ko" ? both.ko : both.en) = t.Scalar();
        }
        // Both languages were found above, so another size means an extra entry.
        if (v.size() != 2) throw DataError(Where(fileName, v.Mark()) + key + ": only ko and en are known");
        // emplace refuses a key that is already there, which is how a repeated key is found.
        if (!s.texts_.emplace(key, std::move(both)).second)
            throw DataError(Where(fileName, it->first.Mark()) + key + ": given twice");
    }
    return s;
}

Strings Strings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

// The view points into the table or, for an unknown key, into the caller's own string; it must not
// outlive either.
std::string_view Strings::Get(std::string_view key) const {
    auto it = texts_.find(std::string(key));
    if (it == texts_.end()) return key;
    return language_ == Language::Korean ? it->second.ko : it->second.en;
}

// With a = "{b}" and no value for b, "{a}{b}" gives "{b}{b}".
std::string Strings::Substitute(std::string_view pattern, const Values& values) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '{') {
            const size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view name = pattern.substr(i + 1, close - i - 1);
                const auto it = std::find_if(values.begin(), values.end(),
                                             [&](const auto& v) { return v.first == name; });
                if (it != values.end()) {
                    out += it->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += pattern[i++];
    }
    return out;
}

void Strings::SetLanguage(Language l) {
    // Choosing the same language again leaves the counter alone, so no labels are rewritten for
    // nothing.
    if (l == language_) return;
    language_ = l;
    ++generation_;
}

bool Strings::FromCode(std::string_view code, Language* out) {
    if (code == "ko")
        *out = Language::Korean;
    else if (code == "en")
        *out = Language::English;
    else
        return false;
    return true;
}

// The third character must end the language code: "ko-KR" is Korean, "kok_IN" is not.
Strings::Language Strings::ForLocale(std::string_view locale) {
    return locale.substr(0, 2) == "ko" && (locale.size() == 2 || locale[2] == '_' || locale[2] == '-')
               ? Language::Korean
               : Language::English;
}

}  // namespace engine
