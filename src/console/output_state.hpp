#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "console/color.hpp"
#include "console/output.hpp"

namespace brassvane {

// The output of one console: the buffer and the colour depth it is drawn at.
struct OutputState {
  static constexpr std::size_t kFlushThreshold = 1 << 16;

  // The buffer has its full size from the start: it holds less than the threshold plus one
  // piece below it, so it never grows, however long the game.
  OutputState() { pending.reserve(2 * kFlushThreshold); }

  std::string pending;
  std::optional<ColorDepth> depth;
  // The last row handed on, since its line feed: what a line editor needs to know to take
  // up the row where the output left it. Kept whole up to kShownRowLimit bytes, twice the
  // most a read keeps (a name), far beyond any row the game writes; of a longer row only that
  // it is there (shownRowTooLong), and the editor then starts on a row of its own.
  static constexpr std::size_t kShownRowLimit = 2 * kFlushThreshold;
  std::string shownRow;
  bool shownRowTooLong = false;
  // Why a write to the host failed, as an errno value (EPIPE: the reader has gone); 0 while
  // every write has been taken. Once it is set, nothing more is handed on.
  int writeError = 0;
  // Whether the host reads the texts out (Host::Narrates), and whether what is written now
  // is drawing whose texts have been told already (a join), not text to tell.
  bool readAloud = false;
  bool drawing = false;
};

}  // namespace brassvane
