/*
 * Turns YAML text into named collision layers and a symmetric table of which layers meet, then
 * copies that table into a ContactWorld. LoadFile reads the whole file and passes it to Parse,
 * which rejects unknown keys first, then reads the layer names, then the pairs. That order matters
 * because the pairs are resolved to indices through LayerIndex, which needs the finished name
 * list. Problems found on the way leave as a DataError, so the caller gets a complete config or
 * none.
 */
#include "engine/physics/PhysicsConfig.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <yaml-cpp/yaml.h>

#include "engine/core/LoadContext.h"  // DataError
#include "engine/physics/ContactWorld.h"

namespace engine {

namespace {

// yaml-cpp counts lines and columns from 0 and marks an unknown place with -1, so the first
// character prints as 1:1 and an unknown place as 0:0.
[[noreturn]] void Fail(const std::string& file, const YAML::Mark& at, const std::string& message) {
    int line = at.line >= 0 ? at.line + 1 : 0;
    int column = at.column >= 0 ? at.column + 1 : 0;
    throw DataError(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message);
}

std::string Scalar(const std::string& file, const YAML::Node& node, const char* what) {
    if (!node.IsScalar()) Fail(file, node.Mark(), std::string(what) + " must be a plain name");
    return node.Scalar();
}

}  // namespace

PhysicsConfig::PhysicsConfig() : names_{"default"} {}

int PhysicsConfig::LayerIndex(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

bool PhysicsConfig::Meet(int a, int b) const {
    // Checked before the shift: with at most 32 layers, b stays a valid bit number.
    if (a < 0 || b < 0 || a >= LayerCount() || b >= LayerCount()) return false;
    return (meets_[a] >> b) & 1u;
}

PhysicsConfig PhysicsConfig::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ":0:0: cannot open the physics settings");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

PhysicsConfig PhysicsConfig::Parse(std::string_view text, const std::string& file) {
    YAML::Node loaded;
    try {
        loaded = YAML::Load(std::string(text));
    } catch (const YAML::ParserException& e) {
        Fail(file, e.mark, e.msg);
    }
    const YAML::Node& root = loaded;  // const: looking up a missing key must not add it
    if (!root.IsMap()) Fail(file, root.Mark(), "expected a map with `layers` and `meets`");

    PhysicsConfig config;
    // Checked up front because `meets` and `cellSize` are optional: a misspelt `meet` would
    // otherwise just look absent.
    for (const auto& kv : root) {
        const std::string key = kv.first.IsScalar() ? kv.first.Scalar() : std::string();
        if (key != "layers" && key != "meets" && key != "cellSize")
            Fail(file, kv.first.Mark(), "unknown key `" + key + "` (expected layers, meets, cellSize)");
    }

    const YAML::Node layers = root["layers"];
    if (!layers) Fail(file, root.Mark(), "missing `layers`");
    if (!layers.IsSequence() || layers.size() == 0)
        Fail(file, layers.Mark(), "`layers` must be a list of one to 32 layer names");
    // Index 32 is the 33rd name, the first one too many. The limit also keeps each index within
    // meets_ and its 32-bit rows.
    if (layers.size() > kMaxLayers) Fail(file, layers[kMaxLayers].Mark(), "more than 32 layers");
    // Drops the constructor's "default", so the file may list that name itself and its first layer
    // gets index 0.
    config.names_.clear();
    for (const YAML::Node& n : layers) {
        std::string name = Scalar(file, n, "a layer");
        if (name.empty()) Fail(file, n.Mark(), "empty layer name");
        if (config.LayerIndex(name) >= 0) Fail(file, n.Mark(), "layer `" + name + "` is listed twice");
        config.names_.push_back(std::move(name));
    }

    if (const YAML::Node meets = root["meets"]) {
        if (!meets.IsSequence() && !meets.IsNull())
            Fail(file, meets.Mark(), "`meets` must be a list of [layer, layer] pairs");
        for (const YAML::Node& pair : meets) {
            if (!pair.IsSequence() || pair.size() != 2)
                Fail(file, pair.Mark(), "a meeting must be a pair [layer, layer]");
            int idx[2];
            for (int side = 0; side < 2; ++side) {
                const YAML::Node n = pair[side];
                std::string name = Scalar(file, n, "a layer");
                idx[side] = config.LayerIndex(name);
                if (idx[side] < 0) Fail(file, n.Mark(), "unknown layer `" + name + "`");
            }
            // Both directions are set so that Meet(a, b) equals Meet(b, a). With layers [default,
            // player, enemy], the pair [player, enemy] sets bit 2 in row 1 and bit 1 in row 2.
            // Repeating a pair changes nothing.
            config.meets_[idx[0]] |= 1u << idx[1];
            config.meets_[idx[1]] |= 1u << idx[0];
        }
    }

    if (const YAML::Node cell = root["cellSize"]) {
        if (!cell.IsScalar()) Fail(file, cell.Mark(), "`cellSize` must be `auto` or a size in world units");
        if (cell.Scalar() != "auto") {
            float v = 0;
            try {
                v = cell.as<float>();
            } catch (const YAML::Exception&) {
                Fail(file, cell.Mark(),
                     "`cellSize` must be `auto` or a size in world units, not `" + cell.Scalar() + "`");
            }
            // Written as !(v > 0) so that NaN is refused too; v <= 0 would let it through.
            if (!(v > 0) || !std::isfinite(v)) Fail(file, cell.Mark(), "`cellSize` must be above 0");
            config.cellSize_ = v;
        }
    }
    return config;
}

void PhysicsConfig::ApplyTo(ContactWorld& world) const {
    // Visits each unordered pair once, 528 in all. Indices past LayerCount() give false, which
    // also clears pairs an earlier config had set.
    for (int a = 0; a < kMaxLayers; ++a)
        for (int b = a; b < kMaxLayers; ++b) world.SetLayersMeet(a, b, Meet(a, b));
    world.SetCellSize(cellSize_);
}

}  // namespace engine
