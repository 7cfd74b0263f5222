#pragma once

#include <memory>

#include "console/input.hpp"

namespace brassvane {

// The game's standard input: where the player types at a terminal, each line comes from the
// line editor, which shows the unfinished last line of output as its prompt; anywhere else
// (pipes, files) the bytes come as they are.
std::unique_ptr<ByteSource> MakeStandardInput();

}  // namespace brassvane
