#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brassvane {

// The length of the terminal escape sequence that starts at `pos` (where `text` holds ESC),
// as a terminal would consume it: a control sequence (ESC [ ... final byte), a string
// (ESC ] P X ^ _ ... up to BEL or ESC \), a single shift and its character (ESC N, ESC O),
// or ESC with intermediate bytes and a final byte. A sequence the text ends inside runs to
// the end of the text.
std::size_t EscapeSequenceLength(std::string_view text, std::size_t pos);

// What can safely be written back to the terminal of a text the player typed: escape
// sequences removed whole, then every control character but the tab (C0, DEL, C1) and the
// bidi controls; each byte that is not UTF-8 becomes U+FFFD. Everything else stays as typed.
std::string Printable(std::string_view text);

// `text` as a UTF-8 terminal shows it: each byte that is not part of a UTF-8 character (a
// character cut off at the end included) as U+FFFD, one for each byte as the game counts
// them, everything else as it is.
std::string ValidUtf8(std::string_view text);

}  // namespace brassvane
