#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brassvane {

// A rendered block held as one text, each line a stretch of it with its cell width: no
// allocation per line, and a join reads it line by line.
struct Block {
  struct Stretch {
    std::size_t offset = 0, size = 0, width = 0;
  };
  std::string text;
  std::vector<Stretch> lines;
  std::size_t width = 0;  // the widest line

  // The bytes of line `i`.
  std::string_view LineAt(std::size_t i) const {
    return std::string_view(text).substr(lines[i].offset, lines[i].size);
  }
};

}  // namespace brassvane
