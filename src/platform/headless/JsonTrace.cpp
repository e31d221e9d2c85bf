/*
 * Writes each trace event as one line of JSON to a file held open for the object's lifetime.
 * Record builds the line in line_, whose memory is reused, and writes it in one call. Frame and
 * time are read from the world, which must still exist at every Record.
 */
#include "platform/headless/JsonTrace.h"

#include <stdexcept>

namespace platform {
using engine::TraceEvent;
using engine::TraceKindName;
using engine::World;
namespace {
void AppendEscaped(std::string& out, std::string_view s) {
    out.push_back('"');
    // The bytes are read as unsigned: as negative signed values, UTF-8 bytes from 0x80 up would
    // pass the c < 0x20 test and be escaped as control characters.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
}
}  // namespace

JsonTrace::JsonTrace(const std::string& path, const World& world) : world_(world) {
    // Binary mode keeps each "\n" a single byte on every platform. An existing file is emptied.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throw std::runtime_error("cannot write the trace file " + path);
}

JsonTrace::~JsonTrace() {
    if (file_) std::fclose(file_);
}

void JsonTrace::Flush() {
    if (file_) std::fflush(file_);
}

void JsonTrace::Record(const TraceEvent& e) {
    char head[96];
    // Six fixed decimals: frame 12 at 0.2 seconds begins with "frame":12,"time":0.200000.
    std::snprintf(head, sizeof head,
                  "{\"frame\":%llu,\"time\":%.6f,\"kind\":", static_cast<unsigned long long>(world_.frame()),
                  world_.time());
    line_ = head;
    AppendEscaped(line_, TraceKindName(e.kind));
    line_ += ",\"object\":";
    AppendEscaped(line_, e.object);
    // Empty detail and value are left out entirely, so a reader must treat both as optional.
    if (!e.detail.empty()) {
        line_ += ",\"detail\":";
        AppendEscaped(line_, e.detail);
    }
    if (!e.value.empty()) {
        line_ += ",\"value\":";
        AppendEscaped(line_, e.value);
    }
    line_ += "}\n";
    std::fwrite(line_.data(), 1, line_.size(), file_);
}

}  // namespace platform
