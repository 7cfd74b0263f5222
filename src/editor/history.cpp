#include "editor/history.hpp"

#include <algorithm>

namespace brassvane {

History::Entry* History::Current() {
  return offset_ < entries_.size() ? &entries_[offset_].entry : nullptr;
}

History::Entry* History::Previous() {
  if (offset_ == 0) return nullptr;
  return &entries_[--offset_].entry;
}

History::Entry* History::Next() {
  if (offset_ == entries_.size()) return nullptr;
  return ++offset_ < entries_.size() ? &entries_[offset_].entry : nullptr;
}

bool History::SetPlace(std::size_t index) {
  if (index > entries_.size()) return false;
  offset_ = index;
  return true;
}

void History::Save(std::string_view line, const UndoList& undo) {
  saved_ = Saved{std::string(line), undo};
  sharedSerial_ = std::max(sharedSerial_, undo.head());
}

std::optional<History::Saved> History::TakeSaved() {
  std::optional<Saved> saved = std::move(saved_);
  saved_.reset();
  return saved;
}

std::size_t History::Weight(const Slot& slot) {
  const UndoList& undo = slot.entry.undo;
  return (slot.entered ? slot.entry.line.size() : 0) + undo.bytes() +
         undo.size() * sizeof(UndoList::Change);
}

void History::Revert(Slot& slot) {
  if (slot.entered) slot.entry.line = std::move(*slot.entered);
  slot.entered.reset();
  slot.entry.undo.Clear();
}

void History::Replace(std::string_view line, const UndoList& undo) {
  if (offset_ >= entries_.size()) return;
  Slot& slot = entries_[offset_];
  editBytes_ -= Weight(slot);
  if (!slot.entered) slot.entered = std::move(slot.entry.line);
  slot.entry.line.assign(line);
  slot.entry.undo = undo;
  slot.editedAt = ++editClock_;
  editBytes_ += Weight(slot);
  sharedSerial_ = std::max(sharedSerial_, undo.head());
  KeepEditsInBudget(offset_);
}

// The edits stored longest ago are given up, the entries as they were entered again, until
// the edits fit; the entry `keep` keeps its own.
void History::KeepEditsInBudget(std::size_t keep) {
  while (editBytes_ > kEditBytesLimit) {
    Slot* oldest = nullptr;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      Slot& slot = entries_[i];
      const bool edited = slot.entered || !slot.entry.undo.empty();
      if (i != keep && edited && (oldest == nullptr || slot.editedAt < oldest->editedAt)) {
        oldest = &slot;
      }
    }
    if (oldest == nullptr) return;
    editBytes_ -= Weight(*oldest);
    Revert(*oldest);
  }
}

void History::Undone(std::uint64_t released, const UndoList& now, std::string_view line) {
  if (released == 0) return;
  if (Entry* shown = Current(); shown != nullptr && shown->undo.head() == released) {
    Replace(line, now);
  }
  for (Slot& slot : entries_) {
    if (slot.entry.undo.head() != released) continue;
    editBytes_ -= Weight(slot);
    slot.entry.undo = now;
    editBytes_ += Weight(slot);
  }
  sharedSerial_ = std::max(sharedSerial_, now.head());
  if (saved_) {
    if (saved_->undo.head() == released) {
      saved_->undo = now;
    } else {
      saved_->undo.Remove(released);
    }
  }
  KeepEditsInBudget(offset_);
}

void History::ExtendChange(const UndoList::Change& change) {
  if (change.serial > sharedSerial_) return;
  for (Slot& slot : entries_) {
    if (UndoList::Change* copy = slot.entry.undo.Find(change.serial)) copy->end = change.end;
  }
  if (saved_) {
    if (UndoList::Change* copy = saved_->undo.Find(change.serial)) copy->end = change.end;
  }
}

void History::RevertAll() {
  for (Slot& slot : entries_) Revert(slot);
  editBytes_ = 0;
  saved_.reset();
  offset_ = entries_.size();
}

void History::Add(std::string_view line) {
  RevertAll();
  const bool blank = line.find_first_not_of(" \t") == std::string_view::npos;
  if (!blank && line.size() <= kLineBytesLimit &&
      (entries_.empty() || entries_.back().entry.line != line)) {
    if (entries_.size() == kLineLimit) {
      entries_.erase(entries_.begin());
      ++dropped_;
    }
    entries_.push_back({{std::string(line), {}}, std::nullopt, 0});
  }
  offset_ = entries_.size();
}

}  // namespace brassvane
