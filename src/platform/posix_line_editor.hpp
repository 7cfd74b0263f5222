#pragma once

#include <csignal>
#include <memory>

#include "platform/terminal.hpp"

// Between the POSIX terminal and its line editor: what the signal handlers tell the editor.
namespace brassvane::platform::detail {

// Set by the handlers, acted on by the editor between two keys: the window has a new size;
// the game has been stopped (Ctrl-Z) and continued, and the shell has written over the line.
extern volatile std::sig_atomic_t windowResized;
extern volatile std::sig_atomic_t continued;

// Installs `handler` for `signal` unless the game was started with the signal ignored (as a
// job in the background of a shell without job control is).
void Handle(int signal, void (*handler)(int), int flags);

// The editor where the system has one that can work here; nullptr otherwise.
std::unique_ptr<LineEditor> OpenLineEditor();

}  // namespace brassvane::platform::detail
