/*
 * Reads alignment names from the data, describes the label's fields and fills labels that have a
 * key from the strings service. Waking and a change of language both go through ShowKey, which
 * leaves a label without a key alone, so its own text stands.
 */
#include "engine/ui/Text.h"

#include "engine/core/World.h"
#include "engine/ui/Strings.h"

namespace engine {

// Several names share a value: "left" and "middleLeft" both give MiddleLeft. An unknown name
// leaves `v` unwritten and is reported with the text found.
void FieldCodec<TextAlign>::Read(const YAML::Node& n, TextAlign& v, LoadContext& c) {
    static const struct {
        const char* name;
        TextAlign align;
    } kNames[] = {{"left", TextAlign::MiddleLeft},         {"center", TextAlign::MiddleCenter},
                  {"right", TextAlign::MiddleRight},       {"upperLeft", TextAlign::UpperLeft},
                  {"upperCenter", TextAlign::UpperCenter}, {"upperRight", TextAlign::UpperRight},
                  {"middleLeft", TextAlign::MiddleLeft},   {"middleCenter", TextAlign::MiddleCenter},
                  {"middleRight", TextAlign::MiddleRight}, {"lowerLeft", TextAlign::LowerLeft},
                  {"lowerCenter", TextAlign::LowerCenter}, {"lowerRight", TextAlign::LowerRight}};
    const std::string s = codec::Scalar(n, c);
    for (const auto& k : kNames)
        if (s == k.name) {
            v = k.align;
            return;
        }
    c.Fail(n, "expected left, center, right or upperLeft … lowerRight, found \"" + s + "\"");
}

// Without a Strings service in the world the label keeps the text from its data.
void Text::Awake() {
    if (const auto* strings = world().GetService<Strings>(); strings && !key.empty()) ShowKey(*strings);
}

// A key the strings lack shows up as the key itself, since Get returns it.
void Text::ShowKey(const Strings& strings) {
    if (!key.empty()) SetText(strings.Get(key));
}

// Built on the first call and shared afterwards. The quoted names are those the data uses, so
// renaming one breaks existing data; SetText is listed as an operation so that it can be called by
// name.
const ClassInfo& Text::Describe() {
    static const ClassInfo info = ClassBuilder<Text>("Text")
                                      .Field<&Text::text>("text")
                                      .Field<&Text::key>("key")
                                      .Field<&Text::fontSize>("fontSize")
                                      .Field<&Text::color>("color")
                                      .Field<&Text::alignment>("alignment")
                                      .Field<&Text::bold>("bold")
                                      .Field<&Text::outlineColor>("outlineColor")
                                      .Field<&Text::outlineWidth>("outlineWidth")
                                      .Field<&Text::wrap>("wrap")
                                      .Op<&Text::SetText>("SetText")
                                      .Build();
    return info;
}

}  // namespace engine
