/*
 * Stores killed text while keeping `bytes_` equal to the summed sizes of `kills_`, then trims from
 * the front and points `index_` at the newest kill, undoing any rotation.
 */
#include "editor/kill_ring.hpp"

namespace brassvane {

void KillRing::Kill(std::string_view text, bool joining, bool forward) {
  if (joining && !kills_.empty()) {
    std::string& newest = kills_.back();
    bytes_ += text.size();
    if (forward) {
      newest.append(text);
    } else {
      newest.insert(0, text);
    }
  } else {
    kills_.emplace_back(text);
    bytes_ += text.size();
  }
  // Joined text counts too, so a join can push out older kills. The newest always stays: a single
  // kill above 3 << 20 (3145728) bytes is kept whole, and `index_` below cannot wrap.
  while (kills_.size() > 1 && (kills_.size() > kKillLimit || bytes_ > kBytesLimit)) {
    bytes_ -= kills_.front().size();
    kills_.pop_front();
  }
  index_ = kills_.size() - 1;
}

}  // namespace brassvane
