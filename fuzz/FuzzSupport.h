#pragma once
// What the fuzz targets share: a scratch folder of their own (in memory where the system has one),
// writing an input to a file there, and the rule that every error names the file it is about.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

// One folder per process, made on first use and kept for the process's life.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/sortie-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

inline std::string WriteInput(const std::string& relative, const uint8_t* data, size_t size) {
    const std::filesystem::path path = std::filesystem::path(ScratchFolder()) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

// An error that does not name its file is a finding: the player could not tell what to mend.
inline void RequireNamesFile(std::string_view message, std::string_view file) {
    if (message.find(file) == std::string_view::npos) {
        std::fprintf(stderr, "error without the file name \"%.*s\": %.*s\n", static_cast<int>(file.size()),
                     file.data(), static_cast<int>(message.size()), message.data());
        std::abort();
    }
}

inline std::string SourceData() {
    return std::string(SORTIE_SOURCE_DIR) + "/data";
}

}  // namespace fuzz
