#include "engine/ui/Text.h"

namespace engine {

void FieldCodec<TextAlign>::Read(const YAML::Node& n, TextAlign& v, LoadContext& c) {
    const std::string s = codec::Scalar(n, c);
    if (s == "left") v = TextAlign::Left;
    else if (s == "center") v = TextAlign::Center;
    else if (s == "right") v = TextAlign::Right;
    else c.Fail(n, "expected left, center or right, found \"" + s + "\"");
}

const ClassInfo& Text::Describe() {
    static const ClassInfo info = ClassBuilder<Text>("Text")
                                      .Field<&Text::text>("text")
                                      .Field<&Text::fontSize>("fontSize")
                                      .Field<&Text::color>("color")
                                      .Field<&Text::alignment>("alignment")
                                      .Field<&Text::bold>("bold")
                                      .Op<&Text::SetText>("SetText")
                                      .Build();
    return info;
}

}  // namespace engine
