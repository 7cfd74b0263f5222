#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace brassvane {

// The keys the decoder tells apart. Text and the controls carry their bytes; an Alt key
// carries the key it was pressed with.
enum class KeyName : unsigned char {
  kText,     // printable bytes as typed or pasted (no C0 or DEL byte, unless quoted)
  kControl,  // one C0 control or DEL, outside a paste
  kAlt,      // Escape and then one ASCII byte (a control included): Alt (Meta) of that key
  kEnter,    // CR, LF (CR LF once), keypad Enter
  kUp,
  kDown,
  kLeft,
  kRight,
  kWordLeft,   // Left with a modifier
  kWordRight,  // Right with a modifier
  kHome,
  kEnd,
  kDelete,
  kNothing,  // a key that does nothing here: a function key, an unknown sequence
};

struct KeyEvent {
  KeyName key = KeyName::kNothing;
  std::string_view text;  // kText: the bytes; kControl, kAlt: the one byte
  bool pasted = false;    // kText, kEnter: part of a bracketed paste
};

// One sequence a terminal sends for a key, and its name in the tests' notation.
struct KeySequence {
  std::string_view bytes;
  KeyName key;
  std::string_view name;
};

// Every sequence the decoder gives a key of its own. Whatever else is well formed is
// consumed whole and does nothing.
std::span<const KeySequence> KeySequences();

// Bytes as a terminal sends them in, keys out, however reads split the bytes: a sequence
// cut between two reads is joined again. Every well-formed sequence is consumed whole: CSI
// (ESC [, parameter bytes, intermediate bytes, a final byte), SS3 (ESC O and one byte), and
// ESC before any other key, as Alt of it. A sequence longer than any key's is dropped as
// it comes, so time and memory stay linear in what arrives. The paste markers switch a
// paste on and off: inside it every byte is text but the line breaks.
class KeyDecoder {
 public:
  // The longest sequence kept; the rest of a longer one is dropped unseen.
  static constexpr std::size_t kSequenceLimit = 64;

  // Takes more bytes; they are decoded by Next.
  void Feed(std::string_view bytes);

  // The next key, or false when the bytes fed so far hold no whole key. The text of the
  // event stays valid until the next call of Feed or Next.
  bool NextKey(KeyEvent& event);

  // The next byte fed, whatever it is, is text (quoted insert).
  void QuoteNext() { quoting_ = true; }

  bool pasting() const { return pasting_; }
  // Whether bytes fed wait to be decoded.
  bool HasPending() const { return head_ < pending_.size(); }

 private:
  enum class State : unsigned char {
    kGround,
    kAfterEscape,
    kCsi,
    kCsiIntermediate,
    kSs3,
    kInPasteEnd
  };

  bool Ground(KeyEvent& event);
  bool InSequence(unsigned char byte, KeyEvent& event);
  bool AfterEscape(unsigned char byte, KeyEvent& event);
  bool EndSequence(unsigned char byte, KeyEvent& event);
  bool InPasteEnd(unsigned char byte, KeyEvent& event);
  bool InPaste(KeyEvent& event);
  void Keep(unsigned char byte);
  KeyEvent Finished();
  void Compact();

  std::string pending_;
  std::size_t head_ = 0;
  State state_ = State::kGround;
  // The sequence being read, its first kSequenceLimit bytes; `dropping_` once it is longer.
  char sequence_[kSequenceLimit] = {};
  std::size_t sequenceSize_ = 0;
  bool dropping_ = false;
  bool pasting_ = false;
  bool quoting_ = false;
  bool afterCarriageReturn_ = false;
  char byte_ = 0;  // the one byte of a control or Alt event
};

}  // namespace brassvane
