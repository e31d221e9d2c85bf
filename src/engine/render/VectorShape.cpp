/*
 * Turns YAML art into coloured, indexed triangles. LoadFile reads the text, ParseText makes a YAML
 * tree of it, and Parse runs an ArtReader over the tree, which checks one polygon at a time and
 * hands its ring to AddFill and AddOutline. Both append to the same vertex and index arrays, so
 * triangles lie in file order, with a polygon's fill ahead of its outline. Content the reader
 * refuses ends the load with a DataError, and the half-built shape is dropped with it.
 */
#include "engine/render/VectorShape.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/LoadContext.h"
#include "engine/render/Tessellator.h"

namespace engine {
namespace {

constexpr int kDefaultSegments = 24;
// CheckSimple tests each pair of edges that are not neighbours, so its cost grows with the square
// of the count: about 32,000 pairs at this limit.
constexpr int kMaxSegments = 256;

// Reads one art document, keeping the field path of the value in hand for messages.
class ArtReader {
  public:
    // Keeps a view of the name and a reference to the shape, so both must outlive the reader;
    // Parse uses it as a temporary within one statement.
    ArtReader(std::string_view file, VectorShape& shape) : file_(file), shape_(shape) {}

    void Document(const YAML::Node& doc) {
        if (!doc.IsMap()) Fail(doc, "an art file is a map with a list of polygons");
        OnlyFields(doc, {"polygons"}, "an art file has: polygons");
        // Entered before the lookup, so that a missing list is reported under its own name.
        Scope s(*this, "polygons");
        const YAML::Node polygons = Required(doc, doc["polygons"]);
        if (!polygons.IsSequence() || polygons.size() == 0)
            Fail(polygons, "a list of at least one polygon is needed");
        for (size_t i = 0; i < polygons.size(); ++i) {
            Scope item(*this, i);
            Polygon(polygons[i]);
        }
    }

  private:
    // Appends a path element for the lifetime of the scope.
    class Scope {
      public:
        // Notes the path's length before adding to it. Names are joined by a dot and indices are
        // not, which gives paths such as polygons[2].points[0][1].
        Scope(ArtReader& r, std::string_view field) : r_(r), size_(r.path_.size()) {
            if (!r.path_.empty()) r.path_ += '.';
            r.path_ += field;
        }
        Scope(ArtReader& r, size_t index) : r_(r), size_(r.path_.size()) {
            r.path_ += '[';
            r.path_ += std::to_string(index);
            r.path_ += ']';
        }
        // Cutting back to the noted length works because scopes end in the reverse order of their
        // creation; a copy would cut the path a second time, hence no copying.
        ~Scope() { r_.path_.resize(size_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        ArtReader& r_;
        size_t size_;
    };

    [[noreturn]] void Fail(const YAML::Node& at, std::string_view message) const {
        YAML::Mark mark = at.Mark();
        std::string text(file_);
        text += ':' + std::to_string(std::max(mark.line, 0) + 1) + ':' +
                std::to_string(std::max(mark.column, 0) + 1);
        text += ": ";
        if (!path_.empty()) text += path_ + ": ";
        text += message;
        throw DataError(text);
    }

    std::string KeyText(const YAML::Node& key) const {
        if (!key.IsScalar()) Fail(key, "field names are plain words");
        return key.Scalar();
    }

    double Number(const YAML::Node& n) const {
        if (!n.IsScalar()) Fail(n, "expected a number");
        double v = 0;
        if (!YAML::convert<double>::decode(n, v)) Fail(n, "expected a number, got \"" + n.Scalar() + "\"");
        // The YAML conversion accepts .inf and .nan as numbers, so they have to be refused
        // separately.
        if (!std::isfinite(v)) Fail(n, "expected a finite number");
        return v;
    }

    double Positive(const YAML::Node& n) const {
        double v = Number(n);
        if (!(v > 0)) Fail(n, "must be greater than 0");
        return v;
    }

    Vec2 Point(const YAML::Node& n) {
        if (!n.IsSequence() || n.size() != 2) Fail(n, "a point is [x, y]");
        Vec2 p;
        {
            // The block ends this scope before the one for y begins; otherwise an error in y would
            // be reported at [0][1] instead of [1].
            Scope s(*this, size_t{0});
            p.x = static_cast<float>(Number(n[0]));
        }
        Scope s(*this, size_t{1});
        p.y = static_cast<float>(Number(n[1]));
        return p;
    }

    Color Colour(const YAML::Node& n) {
        if (!n.IsSequence() || (n.size() != 3 && n.size() != 4))
            Fail(n, "a colour is [r, g, b] or [r, g, b, a]");
        // Starts at all ones, so a colour written with three components is opaque.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < n.size(); ++i) {
            Scope s(*this, i);
            double v = Number(n[i]);
            if (v < 0 || v > 1) Fail(n[i], "a colour component is between 0 and 1");
            c[i] = static_cast<float>(v);
        }
        return {c[0], c[1], c[2], c[3]};
    }

    int Segments(const YAML::Node& map) {
        YAML::Node n = map["segments"];
        if (!n) return kDefaultSegments;
        Scope s(*this, "segments");
        double v = Number(n);
        // Tested while still a double: 12.5 fails the floor comparison, and 1e12 is refused before
        // the cast to int could overflow.
        if (v != std::floor(v) || v < 3 || v > kMaxSegments)
            Fail(n, "a whole number from 3 to " + std::to_string(kMaxSegments));
        return static_cast<int>(v);
    }

    // Rejects keys of `map` other than `allowed`; `what` lists them for the message.
    void OnlyFields(const YAML::Node& map, std::initializer_list<std::string_view> allowed,
                    std::string_view what) {
        // Run before the values are read, so a misspelt optional field is an error instead of
        // quietly leaving its default in force. The first unknown key ends the load.
        for (auto it = map.begin(); it != map.end(); ++it) {
            std::string key = KeyText(it->first);
            if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
            Scope s(*this, key);
            Fail(it->first, "unknown field (" + std::string(what) + ")");
        }
    }

    // `value` looked up in `map`, whose field scope the caller has entered; missing is marked at the map.
    YAML::Node Required(const YAML::Node& map, const YAML::Node& value) {
        if (!value) Fail(map, "missing");
        return value;
    }

    void Ellipse(Vec2 centre, Vec2 radii, float rotationDeg, int segments, std::vector<Vec2>& ring) {
        // Stops one step short of the full turn, so the first point is not repeated. Four segments
        // with radii 2 and 1 and no rotation give about (2, 0), (0, 1), (-2, 0), (0, -1). Rotation
        // comes before the centre is added, so the ellipse turns about its own centre.
        for (int i = 0; i < segments; ++i) {
            float t = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
            Vec2 p{radii.x * std::cos(t), radii.y * std::sin(t)};
            ring.push_back(centre + Rotate(p, rotationDeg));
        }
    }

    void Round(const YAML::Node& n, bool circle, std::vector<Vec2>& ring) {
        if (!n.IsMap())
            Fail(n, circle ? "a circle is {center: [x, y], radius: r}"
                           : "an ellipse is {center: [x, y], radii: [rx, ry]}");
        if (circle)
            OnlyFields(n, {"center", "radius", "segments"}, "a circle has: center, radius, segments");
        else
            OnlyFields(n, {"center", "radii", "rotation", "segments"},
                       "an ellipse has: center, radii, rotation, segments");
        Vec2 centre;
        {
            Scope s(*this, "center");
            centre = Point(Required(n, n["center"]));
        }
        // A circle is an ellipse with equal radii from here on. Its rotation stays 0, since
        // OnlyFields has already refused that field for circles.
        Vec2 radii;
        if (circle) {
            Scope s(*this, "radius");
            float r = static_cast<float>(Positive(Required(n, n["radius"])));
            radii = {r, r};
        } else {
            Scope s(*this, "radii");
            const YAML::Node rn = Required(n, n["radii"]);
            if (!rn.IsSequence() || rn.size() != 2) Fail(rn, "radii are [rx, ry]");
            {
                Scope x(*this, size_t{0});
                radii.x = static_cast<float>(Positive(rn[0]));
            }
            Scope y(*this, size_t{1});
            radii.y = static_cast<float>(Positive(rn[1]));
        }
        float rotation = 0;
        if (YAML::Node r = n["rotation"]) {
            Scope s(*this, "rotation");
            rotation = static_cast<float>(Number(r));
        }
        Ellipse(centre, radii, rotation, Segments(n), ring);
    }

    // How the author would name ring point `k`: its index in the file, or "point j mirrored".
    std::string PointName(int32_t k, const std::vector<int32_t>& kept, size_t given) const {
        // `kept` leads from the cleaned ring back to the ring as built, where mirrored points
        // follow the given ones in reverse. With 4 given, index 5 is 2 * 4 - 1 - 5, so "point 2
        // mirrored".
        size_t i = static_cast<size_t>(kept[static_cast<size_t>(k)]);
        if (i < given) return "point " + std::to_string(i);
        return "point " + std::to_string(2 * given - 1 - i) + " mirrored";
    }

    // Settles which fields may stand together, then builds and checks the ring, and only then adds
    // to the shape. Fill and outline share that one checked ring.
    void Polygon(const YAML::Node& n) {
        if (!n.IsMap()) Fail(n, "a polygon is a map with points, circle or ellipse");
        OnlyFields(n, {"points", "mirror", "circle", "ellipse", "fill", "outline"},
                   "a polygon has: points, mirror, circle, ellipse, fill, outline");
        const char* source = nullptr;
        // `source` also records that a kind was found. A second one is reported at its own
        // position, with the message naming the first in this list's order, not the file's.
        for (const char* kind : {"points", "circle", "ellipse"}) {
            if (!n[kind]) continue;
            if (source) {
                Scope s(*this, kind);
                Fail(n[kind],
                     std::string("give only one of points, circle and ellipse (") + source + " is given)");
            }
            source = kind;
        }
        if (!source) Fail(n, "a polygon needs points, circle or ellipse");
        const YAML::Node sourceNode = n[source];
        // Looks at presence, not value, so `mirror: false` beside a circle is refused too.
        if (n["mirror"] && std::string_view(source) != "points") {
            Scope s(*this, "mirror");
            Fail(n["mirror"], "only points can be mirrored");
        }
        if (!n["fill"] && !n["outline"]) Fail(n, "a polygon needs a fill, an outline or both");
        bool mirror = false;
        if (YAML::Node m = n["mirror"]) {
            Scope s(*this, "mirror");
            if (!m.IsScalar() || !YAML::convert<bool>::decode(m, mirror)) Fail(m, "expected true or false");
        }

        std::vector<Vec2> ring;
        std::vector<int32_t> kept;
        size_t given = 0;
        {
            Scope s(*this, source);
            if (std::string_view(source) == "points") {
                if (!sourceNode.IsSequence()) Fail(sourceNode, "points are a list of [x, y]");
                given = sourceNode.size();
                for (size_t i = 0; i < given; ++i) {
                    Scope p(*this, i);
                    ring.push_back(Point(sourceNode[i]));
                }
                // Two points are enough when mirrored: (1, 0), (1, 2) gains (-1, 2), (-1, 0) and
                // becomes a rectangle.
                if (given < 3 && !(mirror && given >= 2))
                    Fail(sourceNode, "a polygon needs at least 3 points");
                // Reflects across the y axis from the last point back to the first, so the outline
                // runs on without a jump. An end point at x = 0 lands beside its own copy, and
                // RemoveRepeats then merges the two.
                if (mirror)
                    for (size_t i = given; i-- > 0;) ring.push_back({-ring[i].x, ring[i].y});
            } else {
                Round(sourceNode, std::string_view(source) == "circle", ring);
                // Counts generated points as given, so PointName never calls one of them mirrored.
                given = ring.size();
            }
            // Must come before the check: a repeated point puts a zero-length edge between two
            // edges that share it, and CheckSimple would report those two as meeting.
            Tessellator::RemoveRepeats(ring, &kept);
            Tessellator::Problem problem = Tessellator::CheckSimple(ring);
            // Fail does not return, so the failing cases need no break.
            switch (problem.kind) {
                case Tessellator::Problem::None:
                    break;
                // The earlier count was of points as written: [0, 0], [0, 0], [1, 0] passes it,
                // but only two are left here.
                case Tessellator::Problem::TooFewPoints:
                    Fail(sourceNode, "a polygon needs at least 3 distinct points");
                case Tessellator::Problem::NoArea:
                    Fail(sourceNode, "the points enclose no area");
                case Tessellator::Problem::DoublesBack:
                    Fail(sourceNode,
                         "the outline turns straight back at " + PointName(problem.a, kept, given));
                case Tessellator::Problem::EdgesCross: {
                    auto edge = [&](int32_t e) {
                        // Wraps round, as the last edge runs back to point 0.
                        int32_t next = (e + 1) % static_cast<int32_t>(ring.size());
                        return "the edge from " + PointName(e, kept, given) + " to " +
                               PointName(next, kept, given);
                    };
                    Fail(sourceNode, edge(problem.a) + " meets " + edge(problem.b) +
                                         " (a polygon must not cross or touch itself)");
                }
            }
        }

        if (YAML::Node f = n["fill"]) {
            Color colour;
            {
                Scope s(*this, "fill");
                colour = Colour(f);
            }
            // The fill scope has closed by now, so a failure is reported against the points and
            // not the colour. The ring has already passed CheckSimple, which leaves clipping as
            // the step that can fail.
            Scope s(*this, source);
            if (!shape_.AddFill(ring, colour)) Fail(sourceNode, "the polygon could not be triangulated");
        }
        if (YAML::Node o = n["outline"]) {
            Scope s(*this, "outline");
            if (!o.IsMap()) Fail(o, "an outline is {color: [r, g, b, a], width: w}");
            OnlyFields(o, {"color", "width"}, "an outline has: color, width");
            Color colour;
            {
                Scope c(*this, "color");
                colour = Colour(Required(o, o["color"]));
            }
            Scope w(*this, "width");
            float width = static_cast<float>(Positive(Required(o, o["width"])));
            shape_.AddOutline(ring, width, colour);
        }
    }

    std::string_view file_;
    VectorShape& shape_;
    // Path of the value in hand, empty at the root. Scope alone changes it; Fail copies it into
    // the message before unwinding shortens it.
    std::string path_;
};

// Stores the colour twice, as the floats given and as four bytes.
ShapeVertex MakeVertex(Vec2 p, Color c) {
    return {p, c, {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)}};
}

}  // namespace

// Walks all vertices on each call. Stroke points count too, so an outline widens the box beyond
// the ring. Corners (-1, 0) and (3, 2) give {-1, 0, 4, 2}; a shape with no vertices gives a
// default Rect.
Rect VectorShape::bounds() const {
    if (vertices_.empty()) return {};
    Vec2 lo = vertices_[0].position, hi = lo;
    for (const ShapeVertex& v : vertices_) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Cleans and checks a copy of the ring itself, so callers may pass a closed or unchecked one. On
// false the shape is unchanged, because Fill takes back its indices when it fails.
bool VectorShape::AddFill(std::span<const Vec2> ring, Color color) {
    std::vector<Vec2> clean(ring.begin(), ring.end());
    Tessellator::RemoveRepeats(clean);
    // A Problem converts to true when something is wrong.
    if (Tessellator::CheckSimple(clean)) return false;
    // Taken before the new vertices go in: with 10 present, ring point 2 becomes vertex 12. Points
    // that Fill leaves out of its triangles are still appended below, or the later indices would
    // be off.
    const int32_t base = static_cast<int32_t>(vertices_.size());
    if (!Tessellator::Fill(clean, base, indices_)) return false;
    for (Vec2 p : clean) vertices_.push_back(MakeVertex(p, color));
    return true;
}

bool VectorShape::AddOutline(std::span<const Vec2> ring, float width, Color color) {
    std::vector<Vec2> clean(ring.begin(), ring.end());
    Tessellator::RemoveRepeats(clean);
    // Written as a negation so that a NaN width is refused as well.
    if (Tessellator::CheckSimple(clean) || !(width > 0)) return false;
    // Stroke numbers its triangles from the start of the array it is given, so it gets an empty
    // one and the indices are shifted by `base` afterwards. A square yields 8 points and 24
    // indices.
    std::vector<Vec2> points;
    std::vector<int32_t> local;
    Tessellator::Stroke(clean, width, points, local);
    const int32_t base = static_cast<int32_t>(vertices_.size());
    for (Vec2 p : points) vertices_.push_back(MakeVertex(p, color));
    for (int32_t i : local) indices_.push_back(base + i);
    return true;
}

// `file` only labels messages; nothing is opened here.
VectorShape VectorShape::Parse(const YAML::Node& document, std::string_view file) {
    VectorShape shape;
    ArtReader(file, shape).Document(document);
    return shape;
}

VectorShape VectorShape::ParseText(std::string_view yaml, std::string_view file) {
    YAML::Node doc;
    try {
        // Empty text loads as a null node, which Document then refuses because it is not a map.
        doc = YAML::Load(std::string(yaml));
    } catch (const YAML::ParserException& e) {
        throw DataError(std::string(file) + ':' + std::to_string(std::max(e.mark.line, 0) + 1) + ':' +
                        std::to_string(std::max(e.mark.column, 0) + 1) + ": not valid YAML: " + e.msg);
    }
    return Parse(doc, file);
}

VectorShape VectorShape::LoadFile(const std::filesystem::path& path) {
    // Forward slashes on each platform, so messages show paths in one form.
    const std::string shown = path.generic_string();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(shown + ": cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseText(text.str(), shown);
}

}  // namespace engine
