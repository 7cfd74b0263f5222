// Writes the game's start-up output with one write: what the game would cost if it did
// nothing but produce its bytes.
#include <unistd.h>

namespace {
constexpr unsigned char kBytes[] = {
#include "startup_bytes.inc"
};
}  // namespace

int main() {
  return ::write(1, kBytes, sizeof kBytes) == static_cast<ssize_t>(sizeof kBytes) ? 0 : 1;
}
