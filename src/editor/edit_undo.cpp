// The edit model's undo, as readline's: a step is one change or one group of them, and the
// lists of lines shown from the history follow what is undone on the line they share it with.

#include "editor/edit_model.hpp"

namespace brassvane {

// readline's rl_do_undo: one step taken back; false when there is none.
bool EditModel::UndoStep() {
  if (undo_.empty()) return false;
  int waiting = 0;
  do {
    if (undo_.empty()) return false;
    const UndoList::Change takenBack = undo_.Pop();
    undoing_ = true;
    switch (takenBack.kind) {
      case UndoList::ChangeKind::kDelete:
        line_.point = std::min(takenBack.start, line_.text.size());
        line_.mark = std::min(line_.mark, line_.text.size());
        InsertText(takenBack.text);
        break;
      case UndoList::ChangeKind::kInsert:
        DeleteText(takenBack.start, takenBack.end);
        line_.point = std::min(takenBack.start, line_.text.size());
        line_.mark = std::min(line_.mark, line_.text.size());
        break;
      case UndoList::ChangeKind::kEnd:
        ++waiting;
        break;
      case UndoList::ChangeKind::kBegin:
        if (waiting > 0) --waiting;
        break;
    }
    undoing_ = false;
    history_.Undone(takenBack.serial, undo_, line_.text);
  } while (waiting > 0);
  return true;
}

void EditModel::Undo(int count) {
  for (; count > 0; --count) {
    if (!UndoStep()) return;
  }
}

void EditModel::RevertLine(int /*count*/) {
  while (UndoStep()) {
  }
}

}  // namespace brassvane
