#pragma once
// A text label: UTF-8 text, size (canvas units), colour, alignment; drawn by the platform's fonts.
#include <string>
#include <string_view>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// Alignment inside the label's rect (TextAlign of the draw list). Data names: "left", "center",
// "right" (vertically centred) or the nine "upperLeft" … "lowerRight".
template <>
struct FieldCodec<TextAlign> {
    static void Read(const YAML::Node& n, TextAlign& v, LoadContext& c);
    static void Remap(TextAlign&, const RemapTable&) {}
};

class Text : public Component {
    ENGINE_COMPONENT(Text)
  public:
    std::string text;
    // A key of the strings file: `text` becomes its text in the chosen language as the label
    // wakes, and again whenever the language changes (UiSystem).
    std::string key;
    void Awake() override;
    // Writes the key's text for the strings' language.
    void ShowKey(const class Strings& strings);
    float fontSize = 32;
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;
    // An outline of `outlineWidth` canvas units around the glyphs, in `outlineColor`; none at width 0
    // (the default) or a transparent colour. Keeps a label readable over anything behind it.
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;
    bool wrap = false;  // break lines between words to the rect's width (else one line per '\n')
    // Reuses the string's capacity (labels change every frame without allocating).
    void SetText(std::string_view t) { text.assign(t); }
};

}  // namespace engine
