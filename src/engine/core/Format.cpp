#include "engine/core/Format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {

NumberText::NumberText(int32_t v) {
    int n = std::snprintf(buf_, sizeof buf_, "%d", v);
    len_ = n > 0 ? static_cast<size_t>(n) : 0;
}

NumberText::NumberText(float v) {
    if (std::isnan(v)) {
        std::memcpy(buf_, "NaN", 3);
        len_ = 3;
        return;
    }
    if (std::isinf(v)) {
        const char* s = v > 0 ? "Infinity" : "-Infinity";
        len_ = std::strlen(s);
        std::memcpy(buf_, s, len_);
        return;
    }
    if (v == 0.0f) v = 0.0f;  // no "-0"
    // Six significant digits: a float carries about seven, so the seventh shows the drift of sums
    // (a stored 0.078 grown in steps reads 0.0779999867, times 100 "7.8" rather than "7.799999").
    // %g already drops trailing zeros and a bare point.
    int n = std::snprintf(buf_, sizeof buf_, "%.6g", static_cast<double>(v));
    len_ = n > 0 ? static_cast<size_t>(n) : 0;
    if (len_ == 2 && buf_[0] == '-' && buf_[1] == '0') {  // a tiny negative rounded to -0
        buf_[0] = '0';
        len_ = 1;
    }
}

std::string FormatInt(int32_t v) {
    return std::string(NumberText(v).view());
}
std::string FormatFloat(float v) {
    return std::string(NumberText(v).view());
}

// The parts must not view `out` itself, which is resized before they are copied. Summing first
// means at most one reallocation: "HP " and "7" give a total of 4, copied at offsets 0 and 3.
void AssignConcat(std::string& out, std::initializer_list<std::string_view> parts) {
    size_t total = 0;
    for (auto p : parts) total += p.size();
    out.resize(total);
    size_t at = 0;
    for (auto p : parts) {
        // An empty view may hold a null pointer, which memcpy must not be given.
        if (!p.empty()) std::memcpy(out.data() + at, p.data(), p.size());
        at += p.size();
    }
}

}  // namespace engine
