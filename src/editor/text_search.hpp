#pragma once

#include <cstddef>
#include <string_view>

namespace brassvane {

// Where `pattern` first occurs in `text` at `from` or after it, or npos. Time linear in the
// lengths, whatever the two hold: a search through a long line for a long text costs no
// more than reading them.
std::size_t FindFirst(std::string_view text, std::string_view pattern, std::size_t from);

// Where `pattern` last occurs in `text` at `from` or before it, or npos; as fast.
std::size_t FindLast(std::string_view text, std::string_view pattern, std::size_t from);

}  // namespace brassvane
