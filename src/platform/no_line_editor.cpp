#include "platform/posix_line_editor.hpp"

namespace brassvane::platform {

// A page in a browser has its own line editor, in front of the game.
std::unique_ptr<LineEditor> detail::OpenLineEditor() {
  return nullptr;
}

}  // namespace brassvane::platform
