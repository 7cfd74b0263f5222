#include "editor/key_decoder.hpp"

#include <algorithm>

#include "base/terminal_bytes.hpp"
#include "base/utf8.hpp"

namespace brassvane {

namespace {

// A run of text is handed over at most this long, so that the line's limit is kept closely.
constexpr std::size_t kTextRunLimit = 4096;
// The bytes already decoded are dropped from the front of what waits once at least this many
// have gathered and they are half of it: one move for many keys, so a long paste costs time
// in proportion to its length.
constexpr std::size_t kCompactionThreshold = 4096;

constexpr unsigned char kNoModifier = 0;

struct DecodedKey {
  KeyName key = KeyName::kNothing;
  unsigned char modifiers = 0;
};

// The modifiers of xterm's parameter (2 Shift, 3 Alt, 5 Ctrl, ...), less the lock keys'.
unsigned char ModifierBits(unsigned number) {
  return number >= 1 ? static_cast<unsigned char>((number - 1) & 0x0f) : 0;
}

// The key of a final letter: the cursor block, the keypad's and F1 to F4.
KeyName LetterKey(char letter) {
  switch (letter) {
    case 'A':
      return KeyName::kUp;
    case 'B':
      return KeyName::kDown;
    case 'C':
      return KeyName::kRight;
    case 'D':
      return KeyName::kLeft;
    case 'H':
      return KeyName::kHome;
    case 'F':
      return KeyName::kEnd;
    case 'E':  // the keypad's middle key
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
    case 'Z':  // Shift-Tab
      return KeyName::kFunction;
    default:
      return KeyName::kNothing;
  }
}

// The key of the number before a ~ (or rxvt's $, ^ and @).
KeyName NumberKey(unsigned number) {
  switch (number) {
    case 1:
    case 7:
      return KeyName::kHome;
    case 2:
      return KeyName::kInsert;
    case 3:
      return KeyName::kDelete;
    case 4:
    case 8:
      return KeyName::kEnd;
    case 5:
      return KeyName::kPageUp;
    case 6:
      return KeyName::kPageDown;
    default:
      // F1 to F20 and the keys beyond them.
      return number >= 11 && number <= 34 ? KeyName::kFunction : KeyName::kNothing;
  }
}

// The numbers of a CSI's parameters, at most two; false for parameters of another kind (a
// mouse report's <, a private ?), which no key has.
bool ParameterNumbers(std::string_view parameters, unsigned (&numbers)[2], std::size_t& count) {
  count = 0;
  numbers[0] = numbers[1] = 0;
  if (parameters.empty()) return true;
  count = 1;
  for (const char byte : parameters) {
    if (byte == ';') {
      if (++count > 2) return false;
    } else if (byte >= '0' && byte <= '9') {
      unsigned& number = numbers[count - 1];
      number = std::min(number * 10 + static_cast<unsigned>(byte - '0'), 9999U);
    } else {
      return false;
    }
  }
  return true;
}

// ESC [ parameters (intermediates) final: the key and its modifiers.
DecodedKey DecodeCsi(std::string_view sequence) {
  const char final = sequence.back();
  std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  // rxvt ends its modified forms with $ (Shift), ^ (Ctrl) or @ (Ctrl and Shift).
  unsigned char rxvt = 0;
  if (final == '$') rxvt = KeyModifier::kShift;
  if (final == '^') rxvt = KeyModifier::kCtrl;
  if (final == '@') rxvt = KeyModifier::kCtrl | KeyModifier::kShift;
  if (parameters.find_first_of(" !\"#$%&'()*+,-./") != std::string_view::npos) return {};
  unsigned numbers[2];
  std::size_t count = 0;
  if (!ParameterNumbers(parameters, numbers, count)) return {};
  if (final == '~' || rxvt != 0) {
    if (count == 0) return {};
    const unsigned char modifiers = final == '~' ? ModifierBits(count == 2 ? numbers[1] : 1) : rxvt;
    return {NumberKey(numbers[0]), modifiers};
  }
  // rxvt's Shift with the arrows: ESC [ a to ESC [ d.
  if (final >= 'a' && final <= 'd' && count == 0) {
    return {LetterKey(static_cast<char>(final - 'a' + 'A')), KeyModifier::kShift};
  }
  const KeyName key = LetterKey(final);
  if (key == KeyName::kNothing) return {};
  // ESC [ 1 ; m X, and the older ESC [ m X, carry the modifiers in m.
  if (count == 2) return {key, ModifierBits(numbers[1])};
  if (count == 1) return {key, ModifierBits(numbers[0])};
  return {key, final == 'Z' ? KeyModifier::kShift : kNoModifier};
}

// ESC O (a modifier digit) final: the application mode's cursor block, keypad Enter and F1
// to F4; rxvt's Ctrl with the arrows is ESC O a to ESC O d.
DecodedKey DecodeSs3(std::string_view sequence) {
  const char final = sequence.back();
  unsigned char modifiers = 0;
  if (sequence.size() == 4) modifiers = ModifierBits(static_cast<unsigned>(sequence[2] - '0'));
  if (final >= 'a' && final <= 'd') {
    return {LetterKey(static_cast<char>(final - 'a' + 'A')), KeyModifier::kCtrl};
  }
  if (final == 'M') return {modifiers == 0 ? KeyName::kEnter : KeyName::kNothing, 0};
  return {LetterKey(final), modifiers};
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  Compact();
  pending_.append(bytes);
}

void KeyDecoder::Compact() {
  if (head_ == pending_.size()) {
    pending_.clear();
    head_ = 0;
  } else if (head_ >= kCompactionThreshold && head_ * 2 >= pending_.size()) {
    pending_.erase(0, head_);
    head_ = 0;
  }
}

bool KeyDecoder::NextKey(KeyEvent& event) {
  event = {};
  while (head_ < pending_.size()) {
    if (quoting_) return Quoted(event);
    if (state_ == ParseState::kGround) {
      const std::size_t before = head_;
      if (pasting_ ? InPaste(event) : Ground(event)) return true;
      // A character cut short by the end of what was fed waits for the rest of it.
      if (head_ == before && state_ == ParseState::kGround) return false;
      continue;
    }
    if (InSequence(static_cast<unsigned char>(pending_[head_++]), event)) return true;
  }
  return false;
}

// The key after quoted-insert: one byte, or the whole character it begins, which waits for
// the rest of it to come.
bool KeyDecoder::Quoted(KeyEvent& event) {
  const auto lead = static_cast<unsigned char>(pending_[head_]);
  std::size_t length = 1;
  const std::size_t wanted = SequenceLength(lead);
  while (length < wanted && head_ + length < pending_.size() &&
         IsContinuationByte(static_cast<unsigned char>(pending_[head_ + length]))) {
    ++length;
  }
  if (length < wanted && head_ + length == pending_.size()) return false;
  quoting_ = false;
  const std::string_view text = std::string_view(pending_).substr(head_, length);
  head_ += length;
  event = {KeyName::kText, 0, text, text, pasting_};
  return true;
}

bool KeyDecoder::Ground(KeyEvent& event) {
  const auto byte = static_cast<unsigned char>(pending_[head_]);
  const bool afterCarriageReturn = afterCarriageReturn_;
  afterCarriageReturn_ = false;
  if (byte == '\r' || byte == '\n') {
    const std::string_view text = std::string_view(pending_).substr(head_++, 1);
    // The second half of CR LF: one line end, not two.
    if (byte == '\n' && afterCarriageReturn) return false;
    afterCarriageReturn_ = byte == '\r';
    event = {KeyName::kEnter, 0, text, text, false};
    return true;
  }
  if (byte == kEscape) {
    ++head_;
    state_ = ParseState::kAfterEscape;
    sequenceSize_ = 0;
    dropping_ = false;
    KeepByte(byte);
    return false;
  }
  if (IsControlByte(byte)) {
    ++head_;
    bytes_[0] = static_cast<char>(byte);
    const std::string_view text(bytes_, 1);
    event = {KeyName::kControl, 0, text, text, false};
    return true;
  }
  const std::size_t runEnd = std::min(pending_.size(), head_ + kTextRunLimit);
  std::size_t end = head_ + 1;
  while (end < runEnd && !IsControlByte(static_cast<unsigned char>(pending_[end]))) ++end;
  end = WholeCharacters(end);
  if (end == head_) return false;
  const std::string_view text = std::string_view(pending_).substr(head_, end - head_);
  event = {KeyName::kText, 0, text, text, false};
  head_ = end;
  return true;
}

// Where a run of text that ends at `end` is handed over: before a character the bytes fed so
// far cut short, which waits for the rest of it, so that a character split between two reads
// reaches the line whole.
std::size_t KeyDecoder::WholeCharacters(std::size_t end) const {
  if (end != pending_.size()) return end;
  return end - CutCharacterTail(std::string_view(pending_).substr(head_, end - head_));
}

// Inside a paste every byte is text up to its end marker; only its line breaks act as keys.
bool KeyDecoder::InPaste(KeyEvent& event) {
  constexpr char kActs[] = {'\r', '\n', kEscape, '\0'};
  const std::size_t stop = pending_.find_first_of(kActs, head_);
  const std::size_t end = WholeCharacters(
      std::min(stop == std::string::npos ? pending_.size() : stop, head_ + kTextRunLimit));
  if (end > head_) {
    afterCarriageReturn_ = false;
    const std::string_view text = std::string_view(pending_).substr(head_, end - head_);
    event = {KeyName::kText, 0, text, text, true};
    head_ = end;
    return true;
  }
  if (pending_[head_] == kEscape) {
    afterCarriageReturn_ = false;
    ++head_;
    state_ = ParseState::kInPasteEnd;
    sequenceSize_ = 1;
    return false;
  }
  const bool ended = Ground(event);
  event.pasted = true;
  return ended;
}

void KeyDecoder::KeepByte(unsigned char byte) {
  if (sequenceSize_ < kSequenceLimit) {
    sequence_[sequenceSize_++] = static_cast<char>(byte);
  } else {
    dropping_ = true;
  }
}

// One byte after ESC. A byte that cannot go on the sequence ends it unfinished: the sequence
// is dropped and the byte is used again as a key of its own.
bool KeyDecoder::InSequence(unsigned char byte, KeyEvent& event) {
  switch (state_) {
    case ParseState::kAfterEscape:
      return AfterEscape(byte, event);
    case ParseState::kCsi:
    case ParseState::kCsiIntermediate:
      if (const ByteStep did = InCsi(byte, event); did != ByteStep::kRejected) {
        return did == ByteStep::kKey;
      }
      break;
    case ParseState::kSs3:
      if (const ByteStep did = InSs3(byte, event); did != ByteStep::kRejected) {
        return did == ByteStep::kKey;
      }
      break;
    case ParseState::kMouse:
      // An X10 mouse report: ESC [ M and three bytes of any value.
      if (sequenceSize_ == 5) return EndSequence(byte, event);
      KeepByte(byte);
      return false;
    case ParseState::kInPasteEnd:
      return InPasteEnd(byte, event);
    case ParseState::kGround:
      return false;
  }
  --head_;
  return false;
}

// A byte of a CSI: kept, ending a key (or a sequence of none), or not of it at all, which
// leaves the state on the ground.
KeyDecoder::ByteStep KeyDecoder::InCsi(unsigned char byte, KeyEvent& event) {
  // ESC [ [ and one byte: the function keys of the Linux console, whose second [ would
  // otherwise end a sequence and leave its letter to be typed.
  if (byte == '[' && sequenceSize_ == 2) {
    KeepByte(byte);
    state_ = ParseState::kSs3;
    return ByteStep::kKept;
  }
  if (byte == 'M' && sequenceSize_ == 2) {
    KeepByte(byte);
    state_ = ParseState::kMouse;
    return ByteStep::kKept;
  }
  // rxvt ends its Shift forms (ESC [ 7 $ for Home) with a $, which is an intermediate byte
  // elsewhere: after parameters it ends the key, so the next one is not taken too.
  if (byte == '$' && state_ == ParseState::kCsi && sequenceSize_ > 2) return EndedBy(byte, event);
  if (state_ == ParseState::kCsi && IsSequenceParameter(byte)) {
    KeepByte(byte);
    return ByteStep::kKept;
  }
  if (IsSequenceIntermediate(byte)) {
    KeepByte(byte);
    state_ = ParseState::kCsiIntermediate;
    return ByteStep::kKept;
  }
  if (IsSequenceFinal(byte)) return EndedBy(byte, event);
  state_ = ParseState::kGround;
  return ByteStep::kRejected;
}

// A byte after ESC O (or ESC [ [): the key's final byte, or first the digit of a modifier.
KeyDecoder::ByteStep KeyDecoder::InSs3(unsigned char byte, KeyEvent& event) {
  if (byte >= '1' && byte <= '9' && sequenceSize_ == 2 && sequence_[1] == 'O') {
    KeepByte(byte);
    return ByteStep::kKept;
  }
  if (byte >= 0x80 || IsControlByte(byte)) {
    state_ = ParseState::kGround;
    return ByteStep::kRejected;
  }
  return EndedBy(byte, event);
}

KeyDecoder::ByteStep KeyDecoder::EndedBy(unsigned char byte, KeyEvent& event) {
  return EndSequence(byte, event) ? ByteStep::kKey : ByteStep::kKept;
}

// The byte after ESC: a sequence's introducer, or the key of an Alt.
bool KeyDecoder::AfterEscape(unsigned char byte, KeyEvent& event) {
  if (byte == '[' || byte == 'O') {
    KeepByte(byte);
    state_ = byte == '[' ? ParseState::kCsi : ParseState::kSs3;
    return false;
  }
  state_ = ParseState::kGround;
  if (byte >= 0x80) {
    --head_;  // Alt of a character beyond ASCII is the character
    return false;
  }
  bytes_[0] = kEscape;
  bytes_[1] = static_cast<char>(byte);
  event = {KeyName::kAlt, 0, std::string_view(bytes_ + 1, 1), std::string_view(bytes_, 2), false};
  return true;
}

bool KeyDecoder::EndSequence(unsigned char byte, KeyEvent& event) {
  KeepByte(byte);
  event = Finished();
  // A sequence of no key is a key all the same, one that does nothing.
  return !event.bytes.empty();
}

// A byte after ESC inside a paste: the end marker's next byte, or the end of what looked
// like one, which was text of the paste.
bool KeyDecoder::InPasteEnd(unsigned char byte, KeyEvent& event) {
  if (byte == static_cast<unsigned char>(kPasteEnd[sequenceSize_])) {
    if (++sequenceSize_ == kPasteEnd.size()) {
      pasting_ = false;
      state_ = ParseState::kGround;
    }
    return false;
  }
  state_ = ParseState::kGround;
  --head_;
  const std::string_view text = kPasteEnd.substr(0, sequenceSize_);
  event = {KeyName::kText, 0, text, text, true};
  return true;
}

KeyEvent KeyDecoder::Finished() {
  state_ = ParseState::kGround;
  if (dropping_) return {};
  const std::string_view sequence(sequence_, sequenceSize_);
  if (sequence == kPasteStart) {
    pasting_ = true;
    return {};
  }
  DecodedKey decoded;
  if (sequence[1] == 'O') {
    decoded = DecodeSs3(sequence);
  } else if (sequence.size() == 4 && sequence[2] == '[') {
    decoded = {KeyName::kFunction, 0};  // the Linux console's F1 to F5
  } else if (!(sequence.size() == 6 && sequence.substr(0, 3) == "\033[M")) {
    decoded = DecodeCsi(sequence);  // all but an X10 mouse report, which is no key
  }
  return {decoded.key, decoded.modifiers, {}, sequence, false};
}

}  // namespace brassvane
