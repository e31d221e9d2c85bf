/*
 * Turns a store's values into JSON text and back, and moves that text to and from disk when
 * progress is cleared or restored. On a clear, the calling thread takes the values and builds the
 * text, and writing_ carries only the file work. A restore parses the copy into a scratch store,
 * keeps the present progress aside, and only then empties and refills the real store. Both go
 * through WriteFile, so a half-written text stays in the temporary file.
 */
#include "app/ProgressCopy.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace sortie {

// Destroying a std::thread that is still joinable ends the program, so the write is joined first.
ProgressCopy::~ProgressCopy() {
    Wait();
}

void ProgressCopy::Wait() {
    if (writing_.joinable()) writing_.join();
}

std::string ProgressCopy::ToJson(const engine::Store& store) {
    nlohmann::json values = nlohmann::json::array();
    for (const auto& [key, v] : store.Snapshot()) {
        // The member's name, "int" or "float", records the type, and FromJson picks the setter by
        // it. A float widens to double without loss and is narrowed again on the way back.
        if (v.type == engine::StoreValue::Type::Int)
            values.push_back({{"key", key}, {"int", v.i}});
        else
            values.push_back({{"key", key}, {"float", static_cast<double>(v.f)}});
    }
    return nlohmann::json{{"format", 1}, {"values", values}}.dump(1) + "\n";
}

bool ProgressCopy::FromJson(const std::string& text, const std::string& name, engine::Store& store,
                            std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = name + ": " + why;
        return false;
    };
    // With exceptions turned off, parse reports bad text as a discarded value, which is tested
    // next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("not a JSON file");
    if (!doc.is_object() || doc.value("format", 0) != 1)
        return fail("not a copy of saved progress (format 1)");
    const auto it = doc.find("values");
    if (it == doc.end() || !it->is_array()) return fail("no \"values\" list");
    struct Entry {
        std::string key;
        bool isInt;
        int32_t i;
        float f;
    };
    // Entries are gathered here and stored only after the whole list has passed, so a bad
    // values[5] cannot leave values[0] to values[4] in the store.
    std::vector<Entry> entries;
    for (size_t n = 0; n < it->size(); ++n) {
        const nlohmann::json& e = (*it)[n];
        const std::string at = "values[" + std::to_string(n) + "]";
        if (!e.is_object() || !e.contains("key") || !e["key"].is_string() ||
            e["key"].get<std::string>().empty())
            return fail(at + ": expected {\"key\": TEXT, \"int\" or \"float\": NUMBER}");
        if (e.contains("int") && e["int"].is_number_integer()) {
            // Read through 64 bits so that 2147483648 is refused instead of wrapping to a negative
            // number.
            const auto v = e["int"].get<int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) return fail(at + ".int: outside the 32-bit range");
            entries.push_back({e["key"].get<std::string>(), true, static_cast<int32_t>(v), 0});
        } else if (e.contains("float") && e["float"].is_number()) {
            entries.push_back(
                {e["key"].get<std::string>(), false, 0, static_cast<float>(e["float"].get<double>())});
        } else {
            return fail(at + ": expected \"int\" (a whole number) or \"float\" (a number)");
        }
    }
    for (const Entry& e : entries) {
        if (e.isInt)
            store.SetInt(e.key, e.i);
        else
            store.SetFloat(e.key, e.f);
    }
    return true;
}

bool ProgressCopy::WriteFile(const std::string& path, const std::string& text, std::string* error) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed before the test, so that a full disk shows up here and not in the stream's
        // destructor, where the error would be lost. The end of the block closes the file before
        // it is renamed.
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + temp + ": " + std::strerror(errno);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        if (error) *error = "cannot write " + path + ": " + ec.message();
        return false;
    }
    return true;
}

void ProgressCopy::KeepBeforeClear(const engine::Store& store) {
    if (store.Snapshot().empty()) return;  // never replaces a copy that holds progress
    std::string text = ToJson(store);
    // Assigning to a thread that is still joinable would end the program, and two writers would
    // share one temporary file, so the earlier write finishes first.
    Wait();
    // Path and text are captured by value, so the thread touches neither the store nor this
    // object.
    writing_ = std::thread([path = path_, text = std::move(text)] {
        std::string error;
        if (!WriteFile(path, text, &error))
            std::fprintf(stderr, "sortie: progress not kept before clearing: %s\n", error.c_str());
    });
}

int ProgressCopy::Restore(const std::string& storePath) {
    const std::string copy = PathFor(storePath);
    std::ifstream in(copy, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sortie: no cleared progress to bring back (%s does not exist)\n", copy.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    engine::Store check;  // the copy is read whole before anything is changed
    std::string error;
    if (!FromJson(text.str(), copy, check, &error)) {
        std::fprintf(stderr, "sortie: %s; nothing was changed\n", error.c_str());
        return 1;
    }
    engine::Store store;
    if (!store.OpenDurable(storePath, &error)) {
        std::fprintf(stderr, "sortie: %s; close the game and try again\n", error.c_str());
        return 1;
    }
    if (!store.Snapshot().empty()) {
        const std::string aside = storePath + ".before-restore.json";
        // This has to succeed before DeleteAll, which would otherwise drop progress that is kept
        // nowhere else.
        if (!WriteFile(aside, ToJson(store), &error)) {
            std::fprintf(stderr, "sortie: %s; nothing was changed\n", error.c_str());
            return 1;
        }
        std::printf("sortie: the progress saved since is kept in %s\n", aside.c_str());
    }
    store.DeleteAll();
    // The same text has already been read into check, so the result is not tested again.
    FromJson(text.str(), copy, store, nullptr);
    store.Close();
    std::printf("sortie: progress brought back from %s (%zu values)\n", copy.c_str(),
                check.Snapshot().size());
    return 0;
}

}  // namespace sortie
