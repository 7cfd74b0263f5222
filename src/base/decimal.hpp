#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace brassvane {

// Appends `value` in decimal, with a leading minus sign when negative.
inline void AppendDecimal(std::string& out, std::int64_t value) {
  char digits[20];  // the 19 digits of the largest magnitude and its sign
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

}  // namespace brassvane
