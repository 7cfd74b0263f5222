#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/input.hpp"

namespace brassvane {

// The game's standard input: where the player types at a terminal, each line comes from the
// line editor, which shows the unfinished last line of output as its prompt; anywhere else
// (pipes, files) the bytes come as they are.
std::unique_ptr<ByteSource> MakeStandardInput();

// The unfinished line as the editor is to show it: every escape sequence between two
// invisible marks, so that it counts no cells, and each byte that is not UTF-8 as the
// replacement character the terminal shows for it.
std::string EditorPrompt(std::string_view line);

}  // namespace brassvane
