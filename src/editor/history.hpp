#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/undo_list.hpp"

namespace brassvane {

// The lines entered before, as readline's history holds them while a line is edited: each
// with the text it shows (an edit made to it stays until the line being edited is entered)
// and the changes made to it; a place in them (their count for the line being typed); and
// the line being typed, kept with its changes while older lines are shown.
class History {
 public:
  // The lines kept, the oldest dropped first.
  static constexpr std::size_t kLineLimit = 500;
  // Longer lines are not kept, so that the history's memory is bounded.
  static constexpr std::size_t kLineBytesLimit = 4096;
  // The bytes the edits of older lines may hold between them; past it the edits made
  // longest ago are given up.
  static constexpr std::size_t kEditBytesLimit = std::size_t{2} << 20;

  struct LineEntry {
    std::string line;  // as shown: the line entered, or its edit
    UndoList changes;  // the changes made to it while it was shown
  };
  struct SavedLine {
    std::string line;
    UndoList changes;
  };

  std::size_t size() const { return entries_.size(); }
  // The place shown: a line of the history, or size() for the line being typed.
  std::size_t where() const { return offset_; }
  // How many lines were dropped from the front, so that a line keeps one number for good.
  std::size_t base() const { return dropped_; }
  const LineEntry& operator[](std::size_t index) const { return entries_[index].entry; }

  // The entry at the place, or null for the line being typed.
  LineEntry* Current();
  // readline's previous_history and next_history: the place moved one back or on, and the
  // entry there (null, the place unmoved, at the first line; null at the line being typed).
  LineEntry* PreviousEntry();
  LineEntry* NextEntry();
  // The place moved to `index`, at most size(); false for a place beyond it.
  bool SetPlace(std::size_t index);

  // The line being typed, kept while older lines are shown (readline's saved line).
  const std::optional<SavedLine>& saved() const { return saved_; }
  void Save(std::string_view line, const UndoList& changes);
  std::optional<SavedLine> TakeSaved();
  void ForgetSaved() { saved_.reset(); }

  // The line shown at the place is now `line`, with its `changes` (readline's
  // replace_history_entry): an edit that stays until the line being edited is entered.
  void Replace(std::string_view line, const UndoList& changes);
  // The change `released` was undone, leaving the changes `now` and the text `line`: every
  // list that ended in it ends where the line's list now ends, and the entry shown, if its
  // list ended in it, shows `line` (readline keeps its lists' shared changes so).
  void Undone(std::uint64_t released, const UndoList& now, std::string_view line);
  // An insertion made longer, as `extended` now is, in every list that holds it.
  void ExtendChange(const UndoList::Change& extended);

  // A line entered: kept unless blank, too long or the newest again. Every entry is as it
  // was entered again, and the place is past the newest.
  void Add(std::string_view line);
  // Every entry as it was entered, its changes gone; the place past the newest.
  void RevertAll();

 private:
  struct EntrySlot {
    LineEntry entry;
    // The line as entered, kept aside while the entry shows an edit of it.
    std::optional<std::string> entered;
    std::uint64_t editedAt = 0;  // when its edit was last stored, to give up the oldest first
  };
  static void Revert(EntrySlot& slot);
  static std::size_t Weight(const EntrySlot& slot);
  void KeepEditsInBudget(std::size_t spared);

  std::vector<EntrySlot> entries_;
  std::size_t offset_ = 0;
  std::size_t dropped_ = 0;
  std::optional<SavedLine> saved_;
  std::size_t editBytes_ = 0;
  std::uint64_t editClock_ = 0;
  // The newest serial copied into a list other than the line's own: a change above it is
  // held by the line's list alone.
  std::uint64_t sharedSerial_ = 0;
};

// The words of a history line as readline's history library splits them for yank-nth-arg:
// blanks part words, quotes keep them together, and the shell's operators are words of
// their own. Returns the word `index` counted from 0 ('$' the last, a negative count from
// the end as readline counts), or nothing.
std::optional<std::string> HistoryWord(std::string_view line, int index);

}  // namespace brassvane
