#pragma once
// Reading input scripts and replays: a JSON file whose syntax errors name the file, line and
// column, fields checked against their ranges before any conversion, and an input event's JSON
// form both ways. Every failure throws std::runtime_error "WHERE: WHAT".
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/headless/InputEvent.h"

namespace platform::script_json {

// Reads and parses a whole file; a syntax error names the file, line and column.
nlohmann::json ReadJson(const std::string& file);

[[noreturn]] void Fail(const std::string& where, const std::string& what);

// `j[field]` as a whole number in [min, max]; integers written with an exponent (1e3) count too.
// Checked before any conversion, so no value converts out of range.
int64_t WholeNumber(const nlohmann::json& j, const char* field, int64_t min, int64_t max,
                    const std::string& where);

// `j[field]` as a finite float of magnitude at most `limit`.
float FiniteFloat(const nlohmann::json& j, const char* field, double limit, const std::string& where);

InputEvent ParseEvent(const nlohmann::json& j, const std::string& where);
nlohmann::json EventJson(const InputEvent& e);

}  // namespace platform::script_json
