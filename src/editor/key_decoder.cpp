#include "editor/key_decoder.hpp"

#include <algorithm>

#include "base/terminal_bytes.hpp"
#include "base/utf8.hpp"

namespace brassvane {

namespace {

constexpr std::size_t kTextRunLimit = 4096;

// The sequences of the cursor block and the function keys as xterm, the Linux console,
// rxvt and tmux send them. A modifier (";2" Shift, ";3" Alt, ";5" Ctrl) turns Left and Right
// into moves by word and leaves the other keys as they are.
constexpr KeySequence kSequences[] = {
    {"\033[A", KeyName::kUp, "Up"},
    {"\033OA", KeyName::kUp, "UpO"},
    {"\033[1;2A", KeyName::kUp, "S-Up"},
    {"\033[1;5A", KeyName::kUp, "C-Up"},
    {"\033[B", KeyName::kDown, "Down"},
    {"\033OB", KeyName::kDown, "DownO"},
    {"\033[1;2B", KeyName::kDown, "S-Down"},
    {"\033[1;5B", KeyName::kDown, "C-Down"},
    {"\033[C", KeyName::kRight, "Right"},
    {"\033OC", KeyName::kRight, "RightO"},
    {"\033[1;2C", KeyName::kRight, "S-Right"},
    {"\033[1;3C", KeyName::kWordRight, "M-Right"},
    {"\033[1;5C", KeyName::kWordRight, "C-Right"},
    {"\033[5C", KeyName::kWordRight, "C-Right5"},
    {"\033Oc", KeyName::kWordRight, "C-RightO"},
    {"\033[D", KeyName::kLeft, "Left"},
    {"\033OD", KeyName::kLeft, "LeftO"},
    {"\033[1;2D", KeyName::kLeft, "S-Left"},
    {"\033[1;3D", KeyName::kWordLeft, "M-Left"},
    {"\033[1;5D", KeyName::kWordLeft, "C-Left"},
    {"\033[5D", KeyName::kWordLeft, "C-Left5"},
    {"\033Od", KeyName::kWordLeft, "C-LeftO"},
    {"\033[H", KeyName::kHome, "Home"},
    {"\033OH", KeyName::kHome, "HomeO"},
    {"\033[1~", KeyName::kHome, "Home1"},
    {"\033[7~", KeyName::kHome, "Home7"},
    {"\033[1;5H", KeyName::kHome, "C-Home"},
    {"\033[F", KeyName::kEnd, "End"},
    {"\033OF", KeyName::kEnd, "EndO"},
    {"\033[4~", KeyName::kEnd, "End4"},
    {"\033[8~", KeyName::kEnd, "End8"},
    {"\033[1;5F", KeyName::kEnd, "C-End"},
    {"\033[3~", KeyName::kDelete, "Del"},
    {"\033OM", KeyName::kEnter, "KP-Enter"},
    {"\033[2~", KeyName::kNothing, "Ins"},
    {"\033[5~", KeyName::kNothing, "PgUp"},
    {"\033[6~", KeyName::kNothing, "PgDn"},
    {"\033OP", KeyName::kNothing, "F1"},
    {"\033OQ", KeyName::kNothing, "F2"},
    {"\033OR", KeyName::kNothing, "F3"},
    {"\033OS", KeyName::kNothing, "F4"},
    {"\033[11~", KeyName::kNothing, "F1~"},
    {"\033[12~", KeyName::kNothing, "F2~"},
    {"\033[13~", KeyName::kNothing, "F3~"},
    {"\033[14~", KeyName::kNothing, "F4~"},
    {"\033[15~", KeyName::kNothing, "F5"},
    {"\033[17~", KeyName::kNothing, "F6"},
    {"\033[18~", KeyName::kNothing, "F7"},
    {"\033[19~", KeyName::kNothing, "F8"},
    {"\033[20~", KeyName::kNothing, "F9"},
    {"\033[21~", KeyName::kNothing, "F10"},
    {"\033[23~", KeyName::kNothing, "F11"},
    {"\033[24~", KeyName::kNothing, "F12"},
    {"\033[[A", KeyName::kNothing, "F1["},
    {"\033[[B", KeyName::kNothing, "F2["},
    {"\033[[C", KeyName::kNothing, "F3["},
    {"\033[[D", KeyName::kNothing, "F4["},
    {"\033[[E", KeyName::kNothing, "F5["},
    {"\033[1;2P", KeyName::kNothing, "S-F1"},
};

}  // namespace

std::span<const KeySequence> KeySequences() {
  return kSequences;
}

void KeyDecoder::Feed(std::string_view bytes) {
  Compact();
  pending_.append(bytes);
}

// The bytes used go, in one move for many keys' worth, so a long paste costs linear time.
void KeyDecoder::Compact() {
  if (head_ == pending_.size()) {
    pending_.clear();
    head_ = 0;
  } else if (head_ >= 4096 && head_ * 2 >= pending_.size()) {
    pending_.erase(0, head_);
    head_ = 0;
  }
}

bool KeyDecoder::NextKey(KeyEvent& event) {
  event = {};
  while (head_ < pending_.size()) {
    if (quoting_) {
      quoting_ = false;
      byte_ = pending_[head_++];
      event = {KeyName::kText, std::string_view(&byte_, 1), pasting_};
      return true;
    }
    if (state_ == State::kGround) {
      if (pasting_ ? InPaste(event) : Ground(event)) return true;
      continue;
    }
    if (InSequence(static_cast<unsigned char>(pending_[head_++]), event)) return true;
  }
  return false;
}

bool KeyDecoder::Ground(KeyEvent& event) {
  const auto byte = static_cast<unsigned char>(pending_[head_]);
  const bool afterCarriageReturn = afterCarriageReturn_;
  afterCarriageReturn_ = false;
  if (byte == '\r' || byte == '\n') {
    ++head_;
    // The second half of CR LF: one line end, not two.
    if (byte == '\n' && afterCarriageReturn) return false;
    afterCarriageReturn_ = byte == '\r';
    event = {KeyName::kEnter, {}, false};
    return true;
  }
  if (byte == kEscape) {
    ++head_;
    state_ = State::kAfterEscape;
    sequenceSize_ = 0;
    dropping_ = false;
    Keep(byte);
    return false;
  }
  if (IsControlByte(byte)) {
    ++head_;
    byte_ = static_cast<char>(byte);
    event = {KeyName::kControl, std::string_view(&byte_, 1), false};
    return true;
  }
  // A run of text at most a read's worth long, so that the line's limit is kept closely.
  const std::size_t runEnd = std::min(pending_.size(), head_ + kTextRunLimit);
  std::size_t end = head_ + 1;
  while (end < runEnd && !IsControlByte(static_cast<unsigned char>(pending_[end]))) ++end;
  event = {KeyName::kText, std::string_view(pending_).substr(head_, end - head_), false};
  head_ = end;
  return true;
}

// Inside a paste every byte is text up to its end marker; only its line breaks act as keys.
bool KeyDecoder::InPaste(KeyEvent& event) {
  constexpr char kActs[] = {'\r', '\n', kEscape, '\0'};
  const std::size_t stop = pending_.find_first_of(kActs, head_);
  const std::size_t end =
      std::min(stop == std::string::npos ? pending_.size() : stop, head_ + kTextRunLimit);
  if (end > head_) {
    afterCarriageReturn_ = false;
    event = {KeyName::kText, std::string_view(pending_).substr(head_, end - head_), true};
    head_ = end;
    return true;
  }
  if (pending_[head_] == kEscape) {
    afterCarriageReturn_ = false;
    ++head_;
    state_ = State::kInPasteEnd;
    sequenceSize_ = 1;
    return false;
  }
  const bool ended = Ground(event);
  event.pasted = true;
  return ended;
}

void KeyDecoder::Keep(unsigned char byte) {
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
    case State::kAfterEscape:
      return AfterEscape(byte, event);
    case State::kCsi:
    case State::kCsiIntermediate:
      // ESC [ [ and one byte: the function keys of the Linux console, whose second [ would
      // otherwise end a sequence and leave its letter to be typed.
      if (byte == '[' && sequenceSize_ == 2) {
        Keep(byte);
        state_ = State::kSs3;
        return false;
      }
      // rxvt ends its Shift forms (ESC [ 7 $ for Home) with a $, which is an intermediate
      // byte elsewhere: after parameters it ends the key, so the next one is not taken too.
      if (byte == '$' && state_ == State::kCsi && sequenceSize_ > 2) {
        return EndSequence(byte, event);
      }
      if (state_ == State::kCsi && IsSequenceParameter(byte)) {
        Keep(byte);
        return false;
      }
      if (IsSequenceIntermediate(byte)) {
        Keep(byte);
        state_ = State::kCsiIntermediate;
        return false;
      }
      if (!IsSequenceFinal(byte)) break;
      return EndSequence(byte, event);
    case State::kSs3:
      if (byte >= 0x80 || IsControlByte(byte)) break;
      return EndSequence(byte, event);
    case State::kInPasteEnd:
      return InPasteEnd(byte, event);
    case State::kGround:
      break;
  }
  state_ = State::kGround;
  --head_;
  return false;
}

// The byte after ESC: a sequence's introducer, another Escape, or the key of an Alt.
bool KeyDecoder::AfterEscape(unsigned char byte, KeyEvent& event) {
  if (byte == '[' || byte == 'O') {
    Keep(byte);
    state_ = byte == '[' ? State::kCsi : State::kSs3;
    return false;
  }
  if (byte == kEscape) return false;  // Escape alone, then another
  state_ = State::kGround;
  if (byte >= 0x80) {
    --head_;  // Alt of a character beyond ASCII is the character
    return false;
  }
  byte_ = static_cast<char>(byte);
  event = {KeyName::kAlt, std::string_view(&byte_, 1), false};
  return true;
}

bool KeyDecoder::EndSequence(unsigned char byte, KeyEvent& event) {
  Keep(byte);
  event = Finished();
  return event.key != KeyName::kNothing;
}

// A byte after ESC inside a paste: the end marker's next byte, or the end of what looked
// like one, which was text of the paste.
bool KeyDecoder::InPasteEnd(unsigned char byte, KeyEvent& event) {
  if (byte == static_cast<unsigned char>(kPasteEnd[sequenceSize_])) {
    if (++sequenceSize_ == kPasteEnd.size()) {
      pasting_ = false;
      state_ = State::kGround;
    }
    return false;
  }
  state_ = State::kGround;
  --head_;
  event = {KeyName::kText, kPasteEnd.substr(0, sequenceSize_), true};
  return true;
}

KeyEvent KeyDecoder::Finished() {
  state_ = State::kGround;
  if (dropping_) return {};
  const std::string_view sequence(sequence_, sequenceSize_);
  if (sequence == kPasteStart) {
    pasting_ = true;
    return {};
  }
  for (const KeySequence& known : kSequences) {
    if (known.bytes == sequence) return {known.key, {}, false};
  }
  return {};
}

}  // namespace brassvane
