// Filling the placeholders of an interface text ("{N}", "{FILE}", ...) with their values.
#pragma once

#include <string>
#include <string_view>

namespace vantok {

// The pattern with every occurrence of the placeholder replaced by the value.
inline std::string FillText(std::string_view pattern, std::string_view placeholder,
                            std::string_view value) {
  std::string text(pattern);
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
  return text;
}

}  // namespace vantok
