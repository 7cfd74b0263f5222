#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace brassvane {

// The keys the decoder tells apart. Text and the controls carry their bytes; an Alt key
// carries the key it was pressed with; a named key carries its modifiers.
enum class KeyName : unsigned char {
  kText,     // printable bytes as typed or pasted (no C0 or DEL byte, unless quoted)
  kControl,  // one C0 control or DEL, outside a paste
  kAlt,      // Escape and then one ASCII byte (a control or Escape included): Alt of that key
  kEnter,    // CR, LF (CR LF once), keypad Enter; `text` is the byte (empty for the keypad)
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kInsert,
  kDelete,
  kPageUp,
  kPageDown,
  kFunction,  // a function key, Shift-Tab, the keypad's middle key
  kNothing,   // a mouse report, a sequence of no key
};

// The modifiers of a named key, as the bits of xterm's modifier parameter less one. The bits
// of the lock keys some terminals add above them are dropped.
struct KeyModifier {
  static constexpr unsigned char kShift = 1;
  static constexpr unsigned char kAlt = 2;
  static constexpr unsigned char kCtrl = 4;
  static constexpr unsigned char kMeta = 8;
};

struct KeyEvent {
  KeyName key = KeyName::kNothing;
  unsigned char modifiers = 0;  // of a named key
  std::string_view text;        // kText: the bytes; kControl, kAlt, kEnter: the one byte
  std::string_view bytes;       // what the terminal sent for the key
  bool pasted = false;          // kText, kEnter: part of a bracketed paste
};

// One sequence a terminal sends for a key, the key it is, and its name in the tests' notation.
struct KeySequence {
  std::string_view bytes;
  KeyName key;
  std::string_view name;
};

// Sequences of every form the decoder reads, by name: the tests type them by these names.
std::span<const KeySequence> KeySequences();

// Bytes as a terminal sends them in, keys out, however reads split the bytes: a sequence
// cut between two reads is joined again. Every well-formed sequence is consumed whole: CSI
// (ESC [, parameter bytes, intermediate bytes, a final byte, or the three bytes of an X10
// mouse report), SS3 (ESC O, a modifier digit or none, one byte), and ESC before any other
// key, as Alt of it. A sequence longer than any key's is dropped as it comes, so time and
// memory stay linear in what arrives. The paste markers switch a paste on and off: inside it
// every byte is text but the line breaks.
class KeyDecoder {
 public:
  // The longest sequence kept; the rest of a longer one is dropped unseen.
  static constexpr std::size_t kSequenceLimit = 64;

  // Takes more bytes; they are decoded by NextKey.
  void Feed(std::string_view bytes);

  // The next key, or false when the bytes fed so far hold no whole key. The views of the
  // event stay valid until the next call of Feed or NextKey.
  bool NextKey(KeyEvent& event);

  // The next byte fed, whatever it is, is text (quoted insert), with the rest of the
  // character it begins.
  void QuoteNext() { quoting_ = true; }

  bool pasting() const { return pasting_; }
  // Whether bytes fed wait to be decoded.
  bool HasPending() const { return head_ < pending_.size(); }

 private:
  enum class ParseState : unsigned char {
    kGround,
    kAfterEscape,
    kCsi,
    kCsiIntermediate,
    kSs3,
    kMouse,
    kInPasteEnd
  };

  // What a byte inside a sequence did.
  enum class ByteStep : unsigned char { kKept, kKey, kRejected };

  bool Ground(KeyEvent& event);
  bool Quoted(KeyEvent& event);
  bool InSequence(unsigned char byte, KeyEvent& event);
  ByteStep InCsi(unsigned char byte, KeyEvent& event);
  ByteStep InSs3(unsigned char byte, KeyEvent& event);
  ByteStep EndedBy(unsigned char byte, KeyEvent& event);
  bool AfterEscape(unsigned char byte, KeyEvent& event);
  bool EndSequence(unsigned char byte, KeyEvent& event);
  bool InPasteEnd(unsigned char byte, KeyEvent& event);
  bool InPaste(KeyEvent& event);
  std::size_t WholeCharacters(std::size_t end) const;
  void KeepByte(unsigned char byte);
  KeyEvent Finished();
  void Compact();

  std::string pending_;
  std::size_t head_ = 0;
  ParseState state_ = ParseState::kGround;
  // The sequence being read, its first kSequenceLimit bytes; `dropping_` once it is longer.
  char sequence_[kSequenceLimit] = {};
  std::size_t sequenceSize_ = 0;
  bool dropping_ = false;
  bool pasting_ = false;
  bool quoting_ = false;
  bool afterCarriageReturn_ = false;
  char bytes_[2] = {};  // an Alt key's Escape and byte, or a control's byte
};

}  // namespace brassvane
