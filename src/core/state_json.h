// The one-line JSON picture of the program's state that the play line `state` prints.
#pragma once

#include <string>
#include <string_view>

namespace vantok {

struct AppState;

std::string StateJson(const AppState& state);

// A double as JSON: plain shortest round-trip digits; non-finite values as null.
std::string JsonNumber(double v);
// A UTF-8 text as a JSON string literal, with control characters escaped.
std::string JsonString(std::string_view text);

}  // namespace vantok
