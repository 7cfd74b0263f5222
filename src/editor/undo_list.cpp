/*
 * Records edits as a bounded queue of changes, added at the back and trimmed from the front.
 * Serials are taken as changes are pushed, so the queue stays sorted and can be searched by
 * halves. The byte total mirrors the held text, so taking a change out must lower it too.
 */
#include "editor/undo_list.hpp"

#include <algorithm>
#include <utility>

namespace brassvane {

namespace {

// Serial numbers go up over the whole program, so no two changes ever share one.
std::uint64_t NextSerial() {
  static std::uint64_t last = 0;
  // The first serial is 1, which leaves 0 free for the head of an empty list.
  return ++last;
}

}  // namespace

void UndoList::Insert(std::size_t start, std::size_t end) {
  Push({ChangeKind::kInsert, start, end, {}, NextSerial()});
}

void UndoList::Delete(std::size_t start, std::size_t end, std::string text) {
  Push({ChangeKind::kDelete, start, end, std::move(text), NextSerial()});
}

void UndoList::BeginGroup() {
  Push({ChangeKind::kBegin, 0, 0, {}, NextSerial()});
}

void UndoList::EndGroup() {
  Push({ChangeKind::kEnd, 0, 0, {}, NextSerial()});
}

bool UndoList::ExtendTypedAt(std::size_t at) {
  if (changes_.empty()) return false;
  Change& last = changes_.back();
  // With the newest insertion at 5 to 8, a byte typed at 8 makes it 5 to 9; one already 20 long is
  // left as it is.
  if (last.kind != ChangeKind::kInsert || last.end != at || last.end - last.start >= kTypingRun) {
    return false;
  }
  ++last.end;
  return true;
}

UndoList::Change UndoList::Pop() {
  // The list must not be empty.
  Change popped = std::move(changes_.back());
  changes_.pop_back();
  bytes_ -= popped.text.size();
  return popped;
}

void UndoList::Clear() {
  changes_.clear();
  bytes_ = 0;
}

namespace {

template <typename Changes>
auto PlaceOfSerial(Changes& changes, std::uint64_t serial) {
  // This is the first serial not below the wanted one: among 3, 5 and 9, asking for 6 gives 9, so
  // callers must still compare.
  return std::lower_bound(
      changes.begin(), changes.end(), serial,
      [](const UndoList::Change& held, std::uint64_t wanted) { return held.serial < wanted; });
}

}  // namespace

UndoList::Change* UndoList::Find(std::uint64_t serial) {
  const auto at = PlaceOfSerial(changes_, serial);
  return at != changes_.end() && at->serial == serial ? &*at : nullptr;
}

void UndoList::Remove(std::uint64_t serial) {
  const auto at = PlaceOfSerial(changes_, serial);
  if (at == changes_.end() || at->serial != serial) return;
  bytes_ -= at->text.size();
  changes_.erase(at);
}

void UndoList::Push(Change added) {
  bytes_ += added.text.size();
  changes_.push_back(std::move(added));
  // The newest change stays even when its text alone is over the byte limit.
  while (changes_.size() > 1 && (changes_.size() > kChangeLimit || bytes_ > kBytesLimit)) {
    DropOldest();
  }
}

// The oldest step goes: one change, or a whole group, so that no group is left open.
void UndoList::DropOldest() {
  std::size_t depth = 0;
  do {
    const Change& oldest = changes_.front();
    if (oldest.kind == ChangeKind::kBegin) ++depth;
    // An end mark met at depth 0 has lost its begin; lowering the unsigned depth there would wrap
    // it.
    if (oldest.kind == ChangeKind::kEnd && depth > 0) --depth;
    bytes_ -= oldest.text.size();
    changes_.pop_front();
  } while (depth > 0 && changes_.size() > 1);
}

}  // namespace brassvane
