/*
 * Holds the entered lines with a movable place among them, and lets the line at that place carry
 * an edit. Replace stores an edit and sets the entered text aside once, and Revert puts it back.
 * The editBytes_ total is the sum of Weight over the slots, so a slot's weight is taken off before
 * its text or changes are altered and added again after. Add first reverts every edit, so edits do
 * not outlive the line being typed.
 */
#include "editor/history.hpp"

#include <algorithm>

namespace brassvane {

History::LineEntry* History::Current() {
  return offset_ < entries_.size() ? &entries_[offset_].entry : nullptr;
}

History::LineEntry* History::PreviousEntry() {
  if (offset_ == 0) return nullptr;
  return &entries_[--offset_].entry;
}

History::LineEntry* History::NextEntry() {
  if (offset_ == entries_.size()) return nullptr;
  // From the last entry the place still moves: with three entries, 2 becomes 3 and null comes
  // back, and a further call leaves it at 3.
  return ++offset_ < entries_.size() ? &entries_[offset_].entry : nullptr;
}

bool History::SetPlace(std::size_t index) {
  if (index > entries_.size()) return false;
  offset_ = index;
  return true;
}

void History::Save(std::string_view line, const UndoList& changes) {
  saved_ = SavedLine{std::string(line), changes};
  sharedSerial_ = std::max(sharedSerial_, changes.head());
}

std::optional<History::SavedLine> History::TakeSaved() {
  std::optional<SavedLine> saved = std::move(saved_);
  // A moved-from optional still holds a value, so without the reset saved() would go on showing a
  // hollowed line.
  saved_.reset();
  return saved;
}

std::size_t History::Weight(const EntrySlot& slot) {
  const UndoList& changes = slot.entry.changes;
  return (slot.entered ? slot.entry.line.size() : 0) + changes.bytes() +
         changes.size() * sizeof(UndoList::Change);
}

void History::Revert(EntrySlot& slot) {
  if (slot.entered) slot.entry.line = std::move(*slot.entered);
  slot.entered.reset();
  slot.entry.changes.Clear();
}

void History::Replace(std::string_view line, const UndoList& changes) {
  if (offset_ >= entries_.size()) return;
  EntrySlot& slot = entries_[offset_];
  editBytes_ -= Weight(slot);
  // Only the first edit sets the text aside; a second would otherwise put the first edit in the
  // place of the entered line.
  if (!slot.entered) slot.entered = std::move(slot.entry.line);
  slot.entry.line.assign(line);
  slot.entry.changes = changes;
  slot.editedAt = ++editClock_;
  editBytes_ += Weight(slot);
  sharedSerial_ = std::max(sharedSerial_, changes.head());
  KeepEditsInBudget(offset_);
}

// The edits stored longest ago are given up, the entries as they were entered again, until
// the edits fit; the entry `spared` keeps its own.
void History::KeepEditsInBudget(std::size_t spared) {
  while (editBytes_ > kEditBytesLimit) {
    EntrySlot* oldest = nullptr;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      EntrySlot& slot = entries_[i];
      const bool edited = slot.entered || !slot.entry.changes.empty();
      if (i != spared && edited && (oldest == nullptr || slot.editedAt < oldest->editedAt)) {
        oldest = &slot;
      }
    }
    // Only the spared entry may be left with edits, so the total can stay above the limit.
    if (oldest == nullptr) return;
    editBytes_ -= Weight(*oldest);
    Revert(*oldest);
  }
}

void History::Undone(std::uint64_t released, const UndoList& now, std::string_view line) {
  if (released == 0) return;
  // The shown entry goes first because it takes new text as well as the list; the loop below
  // changes lists alone.
  if (LineEntry* shown = Current(); shown != nullptr && shown->changes.head() == released) {
    Replace(line, now);
  }
  for (EntrySlot& slot : entries_) {
    if (slot.entry.changes.head() != released) continue;
    editBytes_ -= Weight(slot);
    slot.entry.changes = now;
    editBytes_ += Weight(slot);
  }
  sharedSerial_ = std::max(sharedSerial_, now.head());
  if (saved_) {
    if (saved_->changes.head() == released) {
      saved_->changes = now;
    } else {
      saved_->changes.Remove(released);
    }
  }
  KeepEditsInBudget(offset_);
}

void History::ExtendChange(const UndoList::Change& extended) {
  if (extended.serial > sharedSerial_) return;
  for (EntrySlot& slot : entries_) {
    if (UndoList::Change* copy = slot.entry.changes.Find(extended.serial)) copy->end = extended.end;
  }
  if (saved_) {
    if (UndoList::Change* copy = saved_->changes.Find(extended.serial)) copy->end = extended.end;
  }
}

void History::RevertAll() {
  for (EntrySlot& slot : entries_) Revert(slot);
  editBytes_ = 0;
  saved_.reset();
  offset_ = entries_.size();
}

void History::Add(std::string_view line) {
  // This must come before the comparison with the newest entry, which is made against its entered
  // text and not an edit of it.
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
