/*
 * Diverts log lines into a list for an object's lifetime, and moves whole files to and from
 * strings byte for byte, so tests can compare them exactly.
 */
#pragma once
// Small file and log helpers shared by the store's tests.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace storetest {

// Collects log lines while alive.
class LogCapture {
  public:
    LogCapture() {
        previous_ = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
    // The installed sink holds this object's address, and a copy would restore the previous sink
    // twice.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;

  private:
    engine::Log::Sink previous_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // A missing file reads as an empty string, just like an empty one.
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // Matches only at position 0; an empty prefix accepts every name.
        if (name.rfind(prefix, 0) == 0) out.push_back(e.path().string());
    }
    // Directory order is unspecified; sorting puts "x" before "x-wal".
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace storetest
