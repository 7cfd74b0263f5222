#pragma once

#include <memory>

#include "platform/host.hpp"

namespace brassvane {

// The input of `outside`: where the player types at a terminal, each line comes from the line
// editor, which shows the unfinished last line of output as its prompt; anywhere else
// (pipes, files) the bytes come as they are.
std::unique_ptr<ByteSource> OpenHostInput(Host& outside);

}  // namespace brassvane
