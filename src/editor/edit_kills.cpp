// The edit model's kills and yanks, as readline's: a kill right after another joins it, and
// the mark is left where the text went.

#include <string>

#include "editor/edit_model.hpp"

namespace brassvane {

namespace {

bool IsBlank(char byte) {
  return byte == ' ' || byte == '\t';
}

}  // namespace

// readline's rl_kill_text: the text from `from` to `to` (either way round) goes to the kill
// ring; a kill of nothing still counts as a kill, so the one after it joins the one before.
void EditModel::KillText(std::size_t from, std::size_t to) {
  if (from != to) {
    const std::size_t low = std::min(from, to);
    const std::string killed = line_.text.substr(low, std::max(from, to) - low);
    DeleteText(from, to);
    kills_.Kill(killed, killsMade_ > 0, from < to);
  }
  ++killsMade_;
}

void EditModel::KillLine(int count) {
  if (count < 0) {
    BackwardKillLine(1);
    return;
  }
  const std::size_t from = line_.point;
  if (from != line_.text.size()) KillText(from, line_.text.size());
  line_.point = from;
  line_.mark = from;
}

void EditModel::BackwardKillLine(int count) {
  if (count < 0) {
    KillLine(1);
    return;
  }
  if (line_.point == 0) return;
  KillText(line_.point, 0);
  line_.point = 0;
  line_.mark = 0;
}

void EditModel::UnixLineDiscard(int /*count*/) {
  BackwardKillLine(1);
}

void EditModel::KillWord(int count) {
  if (count < 0) {
    BackwardKillWord(-count);
    return;
  }
  const std::size_t from = line_.point;
  const std::size_t to = WordsForward(from, count);
  if (to != from) KillText(from, to);
  line_.point = from;
  line_.mark = from;
}

void EditModel::BackwardKillWord(int count) {
  if (count < 0) {
    KillWord(-count);
    return;
  }
  const std::size_t from = line_.point;
  line_.point = WordsBackward(from, count);
  if (line_.point != from) KillText(from, line_.point);
  line_.mark = line_.point;
}

// Back to a blank, `count` times: the words of Ctrl-W end at blanks alone.
void EditModel::UnixWordRubout(int count) {
  if (line_.point == 0) return;
  const std::size_t from = line_.point;
  std::size_t& point = line_.point;
  for (int n = count <= 0 ? 1 : count; n > 0; --n) {
    while (point > 0 && IsBlank(line_.text[point - 1])) --point;
    while (point > 0 && !IsBlank(line_.text[point - 1])) --point;
  }
  KillText(from, point);
  line_.mark = point;
}

// The kill yanked last time, or the newest after a kill; with none, an abort.
void EditModel::Yank(int /*count*/) {
  if (kills_.empty()) {
    Abort();
    return;
  }
  line_.mark = line_.point;
  InsertText(CutToFit(kills_.Yanked()));
}

// Right after a yank: the text yanked replaced by the kill before it, round the ring; the
// two are changes of their own, as readline makes them.
void EditModel::YankPop(int count) {
  const bool afterYank = lastCommand_ == &EditModel::Yank || lastCommand_ == &EditModel::YankPop;
  if (!afterYank || kills_.empty()) {
    Abort();
    return;
  }
  const std::string& replaced = kills_.Yanked();
  const std::size_t length = replaced.size();
  if (line_.point < length || line_.text.compare(line_.point - length, length, replaced) != 0) {
    Abort();
    return;
  }
  const std::size_t from = line_.point - length;
  DeleteText(from, line_.point);
  line_.point = from;
  kills_.Rotate();
  Yank(count);
}

}  // namespace brassvane
