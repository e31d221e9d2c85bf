#pragma once
// A text label: UTF-8 text, size (canvas units), colour, alignment; drawn by the platform's fonts.
#include <string>
#include <string_view>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class TextAlign : uint8_t { Left, Center, Right };

template <>
struct FieldCodec<TextAlign> {
    static void Read(const YAML::Node& n, TextAlign& v, LoadContext& c);  // "left" | "center" | "right"
    static void Remap(TextAlign&, const RemapTable&) {}
};

class Text : public Component {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 32;
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    // Reuses the string's capacity (labels change every frame without allocating).
    void SetText(std::string_view t) { text.assign(t); }
};

}  // namespace engine
