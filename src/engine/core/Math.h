#pragma once
// Plain value types shared by the whole engine: vectors, rectangles, colours, and the few
// helpers that the game's arithmetic relies on. Angles are degrees unless a name says radians.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr Vec2 xy() const { return {x, y}; }
};

// x, y, width, height in world units. Readers decide whether width/height are sizes or far corners.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
};

// Output pixels at each edge of the window that screen canvases keep clear of (the safe area's
// edges, a strip held by an ad banner).
struct ScreenInsets {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const ScreenInsets&) const = default;
};

// Red, green, blue, alpha in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr float kRadToDeg = 57.29578f;
inline constexpr float kDegToRad = 0.017453292f;

// Moves `current` toward `target` by at most `maxStep`, landing exactly on the target when it is nearer.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) {
    Vec3 d = target - current;
    float dist = d.Length();
    if (dist <= maxStep || dist == 0.0f) return target;
    return current + d * (maxStep / dist);
}

// Rotates v by `degrees` counter-clockwise about z.
inline Vec2 Rotate(Vec2 v, float degrees) {
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Float to whole number: nearest, halves away from zero. The one rule for every float handed to an
// integer parameter (messages, scheduled calls, bindings).
inline int32_t RoundToInt(double v) {
    double r = std::round(v);  // std::round rounds halves away from zero
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    if (std::isnan(r)) return 0;
    return static_cast<int32_t>(r);
}

}  // namespace engine
