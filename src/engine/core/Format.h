#pragma once
// Number formatting for labels, without allocation: integers in decimal; floats in general form
// rounded to six significant digits, trailing zeros and a bare point dropped (100, 7, 11.5).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class NumberText {
  public:
    explicit NumberText(int32_t v);
    explicit NumberText(float v);
    std::string_view view() const { return {buf_, len_}; }
    operator std::string_view() const { return view(); }

  private:
    char buf_[32];
    size_t len_ = 0;
};

std::string FormatInt(int32_t v);
std::string FormatFloat(float v);

// Assigns the concatenation of the parts to `out`, reusing its capacity.
void AssignConcat(std::string& out, std::initializer_list<std::string_view> parts);

}  // namespace engine
