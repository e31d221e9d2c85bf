#pragma once
// The one argument a message, scheduled call or button binding may carry.
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

struct Arg {
    enum class Kind : uint8_t { None, Int, Float, Bool, Rect, Vec3, Text };
    Kind kind = Kind::None;
    union {
        int32_t i;
        float f;
        bool b;
        engine::Rect rect;
        engine::Vec3 vec;
    };
    std::string_view text;  // Kind::Text only; the caller keeps the characters alive for the call

    Arg() : i(0) {}
    Arg(int32_t v) : kind(Kind::Int), i(v) {}
    Arg(float v) : kind(Kind::Float), f(v) {}
    Arg(double v) : kind(Kind::Float), f(static_cast<float>(v)) {}
    Arg(bool v) : kind(Kind::Bool), b(v) {}
    Arg(engine::Rect v) : kind(Kind::Rect), rect(v) {}
    Arg(engine::Vec3 v) : kind(Kind::Vec3), vec(v) {}
    static Arg Str(std::string_view s) {
        Arg a;
        a.kind = Kind::Text;
        a.text = s;
        return a;
    }
};

}  // namespace engine
