#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace brassvane {

// The texts killed, for yanking back: the newest last, the oldest dropped first once there
// are more than readline keeps or more bytes than the ring may hold. A kill right after
// another joins it, as one piece to yank.
class KillRing {
 public:
  static constexpr std::size_t kKillLimit = 10;
  static constexpr std::size_t kBytesLimit = std::size_t{3} << 20;

  // `text` killed: a new kill, or joined to the newest when `joining` (after it when
  // `forward`, the kill having gone forward from the cursor, before it otherwise). The kill
  // to yank is the newest then.
  void Kill(std::string_view text, bool joining, bool forward);

  bool empty() const { return kills_.empty(); }
  // The kill that a yank puts back.
  const std::string& Yanked() const { return kills_[index_]; }
  // The kill before the one yanked, round the ring.
  void Rotate() { index_ = index_ == 0 ? kills_.size() - 1 : index_ - 1; }

 private:
  std::deque<std::string> kills_;
  std::size_t index_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace brassvane
