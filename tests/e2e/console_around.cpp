// Runs a program in the console it is started in, the way around.py does on a terminal: it
// gives the console code pages and modes of its own that no program would choose, runs the
// program, and once it has ended writes one line to the console:
//
//   AROUND before=<state> after=<state> status=<exit code in hex>
//
// so that a test reads from the screen whether the program put the console back, however it
// ended. Usage: console_around.exe PROGRAM.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Ctrl-C and Ctrl-Break reach every process of the console: they are for the program; this
// one stays to look.
BOOL WINAPI StayOnControlEvent(DWORD) {
  return TRUE;
}

std::string State() {
  DWORD input = 0;
  DWORD output = 0;
  GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &input);
  GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &output);
  char text[96];
  std::snprintf(text, sizeof text, "cp:%u/%u,mode:%lx/%lx", GetConsoleCP(), GetConsoleOutputCP(),
                static_cast<unsigned long>(input), static_cast<unsigned long>(output));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: console_around.exe PROGRAM\n", stderr);
    return 2;
  }
  // Keys one at a time with no echo, and an output that takes escape sequences as text: the
  // opposite of what the game asks for.
  SetConsoleCP(850);
  SetConsoleOutputCP(437);
  SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), ENABLE_PROCESSED_INPUT);
  SetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), ENABLE_PROCESSED_OUTPUT);
  SetConsoleCtrlHandler(StayOnControlEvent, TRUE);
  const std::string before = State();

  std::string command = std::string("\"") + argv[1] + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "cannot start %s: error %lu\n", argv[1], GetLastError());
    return 2;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  const std::string after = State();
  std::printf("\nAROUND before=%s after=%s status=%lx\n", before.c_str(), after.c_str(),
              static_cast<unsigned long>(status));
  return 0;
}
