#include "engine/render/Tessellator.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Exact enough in double for hand-written coordinates; every test below goes through these.
double Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}
double Dot(Vec2 o, Vec2 a, Vec2 b) {
    return (double(a.x) - o.x) * (double(b.x) - o.x) + (double(a.y) - o.y) * (double(b.y) - o.y);
}

// Tolerance on cross products (twice a triangle's area), scaled to the ring's size so that art
// drawn in tenths or in hundreds of units is judged alike.
double CrossTolerance(std::span<const Vec2> ring) {
    float minX = ring[0].x, maxX = ring[0].x, minY = ring[0].y, maxY = ring[0].y;
    for (Vec2 p : ring) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    double extent = std::max(double(maxX) - minX, double(maxY) - minY);
    return 1e-9 * extent * extent;
}

int Sign(double v, double eps) {
    return v > eps ? 1 : (v < -eps ? -1 : 0);
}

// Whether `p`, known to be on the line through a and b, lies within the segment's box.
bool WithinSegment(Vec2 a, Vec2 b, Vec2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Closed segments a-b and c-d share at least one point.
bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d, double eps) {
    int o1 = Sign(Cross(a, b, c), eps), o2 = Sign(Cross(a, b, d), eps);
    int o3 = Sign(Cross(c, d, a), eps), o4 = Sign(Cross(c, d, b), eps);
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    if (o1 == 0 && WithinSegment(a, b, c)) return true;
    if (o2 == 0 && WithinSegment(a, b, d)) return true;
    if (o3 == 0 && WithinSegment(c, d, a)) return true;
    if (o4 == 0 && WithinSegment(c, d, b)) return true;
    return false;
}

// Inside or on the border of the counter-clockwise triangle a, b, c.
bool InTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p, double eps) {
    return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

Vec2 Normalized(Vec2 v) {
    float len = v.Length();
    return len > 0 ? v * (1.0f / len) : Vec2{};
}
Vec2 LeftNormal(Vec2 d) {
    return {-d.y, d.x};
}

}  // namespace

double Tessellator::SignedArea2(std::span<const Vec2> ring) {
    double sum = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        Vec2 a = ring[i], b = ring[(i + 1) % n];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum;
}

void Tessellator::RemoveRepeats(std::vector<Vec2>& ring, std::vector<int32_t>* kept) {
    if (kept) kept->clear();
    size_t out = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        if (out > 0 && ring[i] == ring[out - 1]) continue;
        if (kept) kept->push_back(static_cast<int32_t>(i));
        ring[out++] = ring[i];
    }
    ring.resize(out);
    while (ring.size() > 1 && ring.back() == ring.front()) {
        ring.pop_back();
        if (kept) kept->pop_back();
    }
}

Tessellator::Problem Tessellator::CheckSimple(std::span<const Vec2> ring) {
    const size_t n = ring.size();
    if (n < 3) return {Problem::TooFewPoints};
    const double eps = CrossTolerance(ring);
    for (size_t i = 0; i < n; ++i) {
        // Neighbouring edges share a point; they go wrong only by folding back along each other.
        Vec2 prev = ring[(i + n - 1) % n], cur = ring[i], next = ring[(i + 1) % n];
        if (Sign(Cross(prev, cur, next), eps) == 0 && Dot(cur, prev, next) > 0)
            return {Problem::DoublesBack, static_cast<int32_t>(i)};
    }
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = ring[i], b = ring[(i + 1) % n];
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // the last edge is the first one's neighbour
            if (SegmentsMeet(a, b, ring[j], ring[(j + 1) % n], eps))
                return {Problem::EdgesCross, static_cast<int32_t>(i), static_cast<int32_t>(j)};
        }
    }
    if (std::abs(SignedArea2(ring)) <= eps * double(n)) return {Problem::NoArea};
    return {};
}

bool Tessellator::Fill(std::span<const Vec2> ring, int32_t base, std::vector<int32_t>& indices) {
    const size_t n = ring.size();
    if (n < 3) return false;
    const double eps = CrossTolerance(ring);
    // Points on the straight line between their neighbours bound nothing: leave them out first, so
    // that they cost no triangles.
    std::vector<int32_t> left;
    left.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = ring[(i + n - 1) % n], cur = ring[i], next = ring[(i + 1) % n];
        if (Sign(Cross(prev, cur, next), eps) != 0 || Dot(cur, prev, next) > 0)
            left.push_back(static_cast<int32_t>(i));
    }
    if (left.size() < 3) return false;
    // Clip as if counter-clockwise: a clockwise ring is walked backwards.
    if (SignedArea2(ring) < 0) std::reverse(left.begin(), left.end());

    const size_t start = indices.size();
    auto emit = [&](int32_t a, int32_t b, int32_t c) {
        indices.push_back(base + a);
        indices.push_back(base + b);
        indices.push_back(base + c);
    };
    while (left.size() > 3) {
        const size_t m = left.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            int32_t ia = left[(i + m - 1) % m], ib = left[i], ic = left[(i + 1) % m];
            Vec2 a = ring[ia], b = ring[ib], c = ring[ic];
            double turn = Cross(a, b, c);
            if (Sign(turn, eps) == 0) {
                // On the straight line between its neighbours: it bounds nothing of its own.
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (turn < 0) continue;  // reflex corner: the triangle would lie outside
            bool empty = true;
            for (int32_t j : left) {
                if (j == ia || j == ib || j == ic) continue;
                if (InTriangle(a, b, c, ring[j], eps)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            emit(ia, ib, ic);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) {
            indices.resize(start);
            return false;
        }
    }
    if (Sign(Cross(ring[left[0]], ring[left[1]], ring[left[2]]), eps) > 0) emit(left[0], left[1], left[2]);
    return true;
}

void Tessellator::Stroke(std::span<const Vec2> ring, float width, std::vector<Vec2>& points,
                         std::vector<int32_t>& indices) {
    const size_t n = ring.size();
    if (n < 2 || !(width > 0)) return;
    const float hw = width * 0.5f;
    constexpr float kMitreLimit = 4.0f;  // in half-widths

    // Per corner, the stroke's points on the left and right of the walk. A bevelled corner has two
    // points on its outer side: where the incoming edge's stroke ends and the outgoing one starts.
    struct Corner {
        int32_t leftIn, leftOut, rightIn, rightOut;
    };
    std::vector<Corner> corners(n);
    auto add = [&](Vec2 p) {
        points.push_back(p);
        return static_cast<int32_t>(points.size() - 1);
    };
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = ring[i];
        Vec2 d0 = Normalized(p - ring[(i + n - 1) % n]);
        Vec2 d1 = Normalized(ring[(i + 1) % n] - p);
        Vec2 n0 = LeftNormal(d0), n1 = LeftNormal(d1);
        Vec2 m = Normalized(n0 + n1);
        float cosHalf = m.x * n0.x + m.y * n0.y;
        float mitre = cosHalf > 1e-4f ? hw / cosHalf : hw * kMitreLimit * 2;
        Corner& c = corners[i];
        if (mitre <= hw * kMitreLimit) {
            c.leftIn = c.leftOut = add(p + m * mitre);
            c.rightIn = c.rightOut = add(p - m * mitre);
            continue;
        }
        float inner = hw * kMitreLimit;
        bool turnsLeft = d0.x * d1.y - d0.y * d1.x > 0;
        if (turnsLeft) {  // the outer side of a left turn is on the right
            c.leftIn = c.leftOut = add(p + m * inner);
            c.rightIn = add(p - n0 * hw);
            c.rightOut = add(p - n1 * hw);
            indices.insert(indices.end(), {c.rightIn, c.rightOut, c.leftIn});
        } else {
            c.rightIn = c.rightOut = add(p - m * inner);
            c.leftIn = add(p + n0 * hw);
            c.leftOut = add(p + n1 * hw);
            indices.insert(indices.end(), {c.leftIn, c.leftOut, c.rightIn});
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const Corner& a = corners[i];
        const Corner& b = corners[(i + 1) % n];
        indices.insert(indices.end(), {a.leftOut, a.rightOut, b.rightIn, a.leftOut, b.rightIn, b.leftIn});
    }
}

}  // namespace engine
