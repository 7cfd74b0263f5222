#pragma once

#include <string_view>

namespace brassvane {

// Every sequence the game and its platforms write to a terminal, in one place: the screens,
// the line editor and the handlers that put a terminal back all name these.

inline constexpr char kEscape = '\033';

// ESC [, which starts a control sequence: the colours and the cursor's moves are built on it.
inline constexpr std::string_view kSequenceIntroducer = "\033[";

// The bytes of a control sequence after ESC [: parameter bytes, then intermediate bytes, then
// the one final byte that ends it.
constexpr bool IsSequenceParameter(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x3f;
}
constexpr bool IsSequenceIntermediate(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x2f;
}
constexpr bool IsSequenceFinal(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7e;
}

// Every colour and attribute back to the terminal's own.
inline constexpr std::string_view kSgrReset = "\033[0m";

// Cursor to the top left corner, then the whole screen erased.
inline constexpr std::string_view kClearScreen = "\033[H\033[2J";

// Erases from the cursor to the end of the screen.
inline constexpr std::string_view kEraseBelow = "\033[J";

// Erases from the cursor to the end of its row.
inline constexpr std::string_view kEraseRowRest = "\033[K";

// Bracketed paste: while it is on, the terminal wraps a paste in the start and end markers,
// so that pasted text is told apart from typed keys.
inline constexpr std::string_view kPasteModeOn = "\033[?2004h";
inline constexpr std::string_view kPasteModeOff = "\033[?2004l";
inline constexpr std::string_view kPasteStart = "\033[200~";
inline constexpr std::string_view kPasteEnd = "\033[201~";

}  // namespace brassvane
