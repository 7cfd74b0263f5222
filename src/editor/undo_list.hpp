#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace brassvane {

// The changes of a line that undo takes back, newest last, as readline keeps them: an
// insertion (the bytes from `start` to `end` that were put in), a deletion (the bytes taken
// out from `start`, kept in `text`), and the marks that make a group of them one step. A list
// is bounded: past its limits its oldest steps go.
//
// A line shown from the history keeps its own list, and readline's lists share their changes:
// each change has a serial number, so that a copy held for a line elsewhere is known as the
// same change (see History).
class UndoList {
 public:
  // The changes kept, and the bytes they may hold between them.
  static constexpr std::size_t kChangeLimit = 2000;
  static constexpr std::size_t kBytesLimit = std::size_t{1} << 20;
  // A typed character joins the insertion before it while that is shorter than this, as
  // readline groups typing into steps.
  static constexpr std::size_t kTypingRun = 20;

  enum class ChangeKind : unsigned char { kInsert, kDelete, kBegin, kEnd };
  struct Change {
    ChangeKind kind = ChangeKind::kInsert;
    std::size_t start = 0;
    std::size_t end = 0;
    std::string text;
    std::uint64_t serial = 0;
  };

  bool empty() const { return changes_.empty(); }
  std::size_t size() const { return changes_.size(); }
  std::size_t bytes() const { return bytes_; }
  // Which list this is, as readline tells its lists apart: the serial of its newest change,
  // 0 for an empty list.
  std::uint64_t head() const { return changes_.empty() ? 0 : changes_.back().serial; }
  const Change& top() const { return changes_.back(); }

  void Insert(std::size_t start, std::size_t end);
  void Delete(std::size_t start, std::size_t end, std::string text);
  void BeginGroup();
  void EndGroup();
  // One more byte typed at `at` joins the newest insertion when it ends there and is shorter
  // than a typing run; returns whether it did.
  bool ExtendTypedAt(std::size_t at);
  // The newest change, an insertion, made longer by `bytes` put in after it.
  void ExtendTop(std::size_t bytes) { changes_.back().end += bytes; }
  Change Pop();
  void Clear();

  // The change `serial` of this list, if it holds it (its changes are in serial order).
  Change* Find(std::uint64_t serial);
  // Takes the change `serial` out of the list, if it holds it.
  void Remove(std::uint64_t serial);

 private:
  void Push(Change added);
  void DropOldest();

  std::deque<Change> changes_;
  std::size_t bytes_ = 0;
};

}  // namespace brassvane
