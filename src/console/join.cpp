#include "console/join.hpp"

#include <string>

namespace brassvane {

namespace {

constexpr std::size_t kPiece = 1 << 15;

// Puts each line of the right box after the matching line of the left block, handing the
// result on whenever a piece's worth has gathered.
class JoinedLines final : public BoxLines {
 public:
  JoinedLines(const Block& left, const TextWriter& deliver) : left_(left), deliver_(deliver) {
    out_.reserve(2 * kPiece);
  }

  void Begin(std::size_t, std::size_t width) override { rightWidth_ = width; }
  void AddLine(std::string_view line, std::size_t width) override {
    BeginLine();
    out_ += line;
    out_.append(rightWidth_ - width, ' ');
    ++row_;
    started_ = false;
    HandOn();
  }
  bool TakesPieces() const override { return true; }
  void AddPiece(std::string_view piece) override {
    BeginLine();
    if (piece.size() >= kPiece) {
      // A long piece is handed on as it is, not copied first.
      deliver_(out_);
      out_.clear();
      deliver_(piece);
    } else {
      out_ += piece;
      HandOn();
    }
  }

  // The rows of the left block below the right box, then what is left to hand on.
  void Finish() {
    for (; row_ < left_.lines.size(); ++row_) {
      if (row_ > 0) out_ += '\n';
      AppendLeft(row_);
      out_.append(rightWidth_, ' ');
      HandOn();
    }
    if (!out_.empty()) deliver_(out_);
  }

 private:
  void AppendLeft(std::size_t i) {
    std::size_t width = 0;
    if (i < left_.lines.size()) {
      out_ += left_.LineAt(i);
      width = left_.lines[i].width;
    }
    out_.append(left_.width - width, ' ');
  }
  // A line of the right box arrives in pieces when it is long; the left block's line goes
  // before its first piece.
  void BeginLine() {
    if (started_) return;
    started_ = true;
    if (row_ > 0) out_ += '\n';
    AppendLeft(row_);
  }
  void HandOn() {
    if (out_.size() >= kPiece) {
      deliver_(out_);
      out_.clear();
    }
  }

  const Block& left_;
  const TextWriter& deliver_;
  std::string out_;
  std::size_t row_ = 0;
  std::size_t rightWidth_ = 0;
  bool started_ = false;
};

}  // namespace

void JoinStreamed(const Block& left, const Style& look, std::string_view text, ColorDepth depth,
                  RenderScratch& scratch, const TextWriter& deliver) {
  JoinedLines lines(left, deliver);
  RenderBox(look, text, depth, scratch, lines);
  lines.Finish();
}

}  // namespace brassvane
