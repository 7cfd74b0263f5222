// Runs a program in the console it is started in, the way around.py does on a terminal: it
// gives the console code pages and modes of its own that no program would choose, runs the
// program, and once it has ended writes one line to the console:
//
//   AROUND before=<state> after=<state> status=<exit code in hex> END
//
// so that a test reads from the screen whether the program put the console back, however it
// ended. Usage: console_around.exe PROGRAM [KEYS OUTPUT]
//
// With KEYS and OUTPUT, the keys are in the console's input before the program starts: KEYS
// holds UTF-16LE units, each pressed as a key of its own, as a console delivers a character
// pasted or picked from a character map (so a character beyond the BMP comes as two keys,
// one for each surrogate, and a lone surrogate as one); a carriage return is Enter and 0x1A
// is Ctrl-Z. The program's standard output then goes to the file OUTPUT, byte for byte,
// while its input stays the console.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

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

// One key pressed and let go, as the console's own keyboard input records it.
void AddKey(std::vector<INPUT_RECORD>& records, wchar_t unit) {
  WORD key = VK_PACKET;  // a character with no key of its own
  DWORD control = 0;
  if (unit == L'\r') key = VK_RETURN;
  if (unit == 0x1A) {
    key = 'Z';
    control = LEFT_CTRL_PRESSED;
  }
  for (BOOL down : {TRUE, FALSE}) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = key;
    record.Event.KeyEvent.uChar.UnicodeChar = unit;
    record.Event.KeyEvent.dwControlKeyState = control;
    records.push_back(record);
  }
}

bool PressKeys(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::vector<INPUT_RECORD> records;
  unsigned char pair[2];
  while (std::fread(pair, 1, 2, file) == 2) {
    AddKey(records, static_cast<wchar_t>(pair[0] | pair[1] << 8));
  }
  std::fclose(file);
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  for (std::size_t done = 0; done < records.size();) {
    DWORD written = 0;
    const DWORD count = static_cast<DWORD>(records.size() - done);
    if (!WriteConsoleInputW(input, records.data() + done, count, &written) || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

// The process's standard handle, to be inherited as the program's own.
HANDLE Inherited(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return handle;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fputs("usage: console_around.exe PROGRAM [KEYS OUTPUT]\n", stderr);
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

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  HANDLE output = INVALID_HANDLE_VALUE;
  if (argc == 4) {
    if (!PressKeys(argv[2])) {
      std::fprintf(stderr, "cannot press the keys of %s: error %lu\n", argv[2], GetLastError());
      return 2;
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    output = CreateFileA(argv[3], GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
      std::fprintf(stderr, "cannot write %s: error %lu\n", argv[3], GetLastError());
      return 2;
    }
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = Inherited(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = Inherited(STD_ERROR_HANDLE);
  }

  std::string command = std::string("\"") + argv[1] + "\"";
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "cannot start %s: error %lu\n", argv[1], GetLastError());
    return 2;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  const std::string after = State();
  std::printf("\nAROUND before=%s after=%s status=%lx END\n", before.c_str(), after.c_str(),
              static_cast<unsigned long>(status));
  return 0;
}
