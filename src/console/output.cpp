#include "console/output.hpp"

#include <algorithm>

#include "console/console.hpp"
#include "console/recent_boxes.hpp"
#include "text/printable.hpp"

namespace brassvane {

namespace {

constexpr std::size_t kFlushThreshold = OutputState::kFlushThreshold;

OutputState& OutState() {
  return Console::Current().output;
}

// The one way to the host, and the one place its failure is taken: a game nobody can see
// is over, so its input ends here, and the game with it, as after Q.
bool HandOn(OutputState& out, std::string_view text) {
  if (out.writeError != 0) return false;
  if (text.empty()) return true;
  Console& active = Console::Current();
  const WriteOutcome written = active.outside.Write(text);
  if (written) return true;
  out.writeError = written.error;
  active.input.Abandon();
  return false;
}

// Keeps the row `text` leaves unfinished on screen, from its start, within the limit.
void KeepShownRow(OutputState& out, std::string_view text) {
  if (const std::size_t lineEnd = text.rfind('\n'); lineEnd != std::string_view::npos) {
    out.shownRow.clear();
    out.shownRowTooLong = false;
    text.remove_prefix(lineEnd + 1);
  }
  if (out.shownRowTooLong) return;
  if (out.shownRow.size() + text.size() > OutputState::kShownRowLimit) {
    out.shownRow.clear();
    out.shownRowTooLong = true;
    return;
  }
  out.shownRow += text;
}

void Emit(OutputState& out, std::string_view text) {
  if (text.empty() || out.writeError != 0) return;
  KeepShownRow(out, text);
  HandOn(out, text);
}

// What a reader is told of written text: the text without its escape sequences, each as
// long as a terminal would take it. Nothing at all unless the host reads the game out, and
// nothing while a join draws what it told already.
void Tell(OutputState& out, std::string_view text) {
  if (!out.readAloud || out.drawing || text.empty()) return;
  Host& outside = Console::Current().outside;
  if (text.find(kEscape) == std::string_view::npos) {
    outside.Narrate(Narration::kText, text);
    return;
  }
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == kEscape) {
      i += EscapeSequenceLength(text, i);
      continue;
    }
    plain += text[i++];
  }
  if (!plain.empty()) outside.Narrate(Narration::kText, plain);
}

// What a reader is told of a picture: its words, then its rows apart.
void TellPicture(const OutputState& out, const Picture& art) {
  if (!out.readAloud || out.drawing) return;
  Host& outside = Console::Current().outside;
  outside.Narrate(Narration::kPicture, art.words);
  outside.Narrate(Narration::kPictureRows, art.rows);
}

// The bytes as they are, told to no reader.
void WriteBytes(OutputState& out, std::string_view text) {
  if (text.size() >= kFlushThreshold) {
    // A piece this large goes out as it is, after what came before it, rather than being
    // copied into the buffer first.
    FlushOutput();
    Emit(out, text);
    return;
  }
  out.pending += text;
  if (out.pending.size() >= kFlushThreshold) FlushOutput();
}

}  // namespace

void Write(std::string_view text) {
  OutputState& out = OutState();
  Tell(out, text);
  WriteBytes(out, text);
}

void Narrate(std::string_view text) {
  Tell(OutState(), text);
}

void NarrateNewBlock() {
  const OutputState& out = OutState();
  if (out.readAloud && !out.drawing) Console::Current().outside.Narrate(Narration::kNewBlock, {});
}

DrawingOnly::DrawingOnly() : was_(OutState().drawing) {
  OutState().drawing = true;
}

DrawingOnly::~DrawingOnly() {
  OutState().drawing = was_;
}

UnfinishedLine TakeUnfinishedLine() {
  OutputState& out = OutState();
  const std::size_t lineEnd = out.pending.rfind('\n');
  const std::size_t start = lineEnd == std::string::npos ? 0 : lineEnd + 1;
  UnfinishedLine line;
  if (lineEnd == std::string::npos && out.shownRowTooLong) {
    // Where such a row ends on screen is not known: the line goes below it.
    out.pending += '\n';
  } else {
    if (lineEnd == std::string::npos) line.text = out.shownRow;
    line.shown = line.text.size();
    line.text.append(out.pending, start);
    out.pending.resize(start);
  }
  FlushOutput();
  // The editor takes the row over, and leaves the cursor at the start of a row below it.
  out.shownRow.clear();
  out.shownRowTooLong = false;
  return line;
}

bool WriteDrawing(std::string_view bytes) {
  FlushOutput();
  return HandOn(OutState(), bytes);
}

int OutputError() {
  return OutState().writeError;
}

std::string& detail::PendingOutput() {
  return OutState().pending;
}

void detail::Appended(std::size_t start) {
  OutputState& out = OutState();
  if (out.readAloud) Tell(out, std::string_view(out.pending).substr(start));
  if (out.pending.size() >= kFlushThreshold) FlushOutput();
}

void FlushOutput() {
  OutputState& out = OutState();
  if (out.pending.empty()) return;
  Emit(out, out.pending);
  out.pending.clear();
  if (out.pending.capacity() > 4 * kFlushThreshold) out.pending.shrink_to_fit();
}

ColorDepth CurrentColorDepth() {
  OutputState& out = OutState();
  if (!out.depth) {
    Host& outside = Console::Current().outside;
    const ConsoleEscapes escapes = outside.SwitchOnConsoleEscapes();
    out.depth = DetectColorDepth(
        outside.OutputIsTerminal(), [&outside](const char* name) { return outside.Env(name); },
        escapes);
  }
  return *out.depth;
}

std::string Styled(const Style& look, std::string_view text) {
  return std::string(RenderRecent(look, text, CurrentColorDepth()));
}

void ClearScreen() {
  OutputState& out = OutState();
  WriteBytes(out, kClearScreen);
  if (out.readAloud) Console::Current().outside.Narrate(Narration::kCleared, {});
}

void WriteStyled(const Style& look, std::string_view text) {
  OutputState& out = OutState();
  WriteBytes(out, RenderRecent(look, text, CurrentColorDepth()));
  // The box's own text, without its frame and colours.
  Tell(out, text);
}

void ShowStyled(const Style& look, std::string_view text) {
  WriteStyled(look, text);
  Write("\n");
}

void ShowStyled(const Style& look, std::string_view text, const Picture& opening) {
  OutputState& out = OutState();
  WriteBytes(out, RenderRecent(look, text, CurrentColorDepth()));
  // The picture in words, then the text below it, without the frame and colours.
  TellPicture(out, opening);
  Tell(out, text.substr(std::min(opening.rows.size(), text.size())));
  Write("\n");
}

}  // namespace brassvane
