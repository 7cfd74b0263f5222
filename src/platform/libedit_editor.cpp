#include <dlfcn.h>
#include <histedit.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

#include "platform/posix_line_editor.hpp"

namespace brassvane::platform {

namespace {

bool IsUtf8(const char* codeset) {
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// libedit is loaded only when the player types at a terminal: on pipes and files the game
// starts as fast as without it, and a system without the library still plays, with the
// terminal's own line input.
struct Libedit {
  decltype(&::el_init) el_init;
  decltype(&::el_end) el_end;
  decltype(&::el_set) el_set;
  decltype(&::el_get) el_get;
  decltype(&::el_gets) el_gets;
  decltype(&::el_resize) el_resize;
  decltype(&::history_init) history_init;
  decltype(&::history_end) history_end;
  decltype(&::history) history;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

const Libedit* LoadLibedit() {
  static Libedit lib;
  void* library = nullptr;
  for (const char* name : {"libedit.so.2", "libedit.so.0", "libedit.so"}) {
    if ((library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
  }
  if (library == nullptr) return nullptr;
  const bool found =
      Find(library, "el_init", lib.el_init) && Find(library, "el_end", lib.el_end) &&
      Find(library, "el_set", lib.el_set) && Find(library, "el_get", lib.el_get) &&
      Find(library, "el_gets", lib.el_gets) && Find(library, "el_resize", lib.el_resize) &&
      Find(library, "history_init", lib.history_init) &&
      Find(library, "history_end", lib.history_end) && Find(library, "history", lib.history);
  return found ? &lib : nullptr;
}

// Loaded once, at the first line edited, and kept for the run.
const Libedit* LoadedLibedit() {
  static const Libedit* const lib = LoadLibedit();
  return lib;
}

void NoteResize(int) {
  detail::windowResized = 1;
}

class EditLineEditor final : public LineEditor {
 public:
  explicit EditLineEditor(const Libedit& lib)
      : lib_(lib),
        history_(lib.history_init()),
        editLine_(lib.el_init("brassvane", stdin, stdout, stderr)) {
    if (history_ == nullptr || editLine_ == nullptr) return;
    HistEvent event;
    lib_.history(history_, &event, H_SETSIZE, 500);
    lib_.history(history_, &event, H_SETUNIQUE, 1);
    lib_.el_set(editLine_, EL_CLIENTDATA, this);
    lib_.el_set(editLine_, EL_EDITOR, "emacs");
    lib_.el_set(editLine_, EL_PROMPT_ESC, &EditLineEditor::Prompt, kInvisible);
    lib_.el_set(editLine_, EL_HIST, lib_.history, history_);
    lib_.el_set(editLine_, EL_GETCFN, &EditLineEditor::ReadCharacter);
    // As a shell has them: Ctrl-W erases the word before the cursor, Ctrl-U the line before
    // it; Home, End and Delete in the forms terminals send.
    Bind("^W", "ed-delete-prev-word");
    Bind("^U", "vi-kill-line-prev");
    for (const char* home : {"\033[H", "\033OH", "\033[1~", "\033[7~"}) {
      Bind(home, "ed-move-to-beg");
    }
    for (const char* end : {"\033[F", "\033OF", "\033[4~", "\033[8~"}) {
      Bind(end, "ed-move-to-end");
    }
    Bind("\033[3~", "ed-delete-next-char");
    // No el_source: the game reads no editor configuration file, and keeps no history file.
  }

  ~EditLineEditor() override {
    if (editLine_ != nullptr) lib_.el_end(editLine_);
    if (history_ != nullptr) lib_.history_end(history_);
  }

  EditLineEditor(const EditLineEditor&) = delete;
  EditLineEditor& operator=(const EditLineEditor&) = delete;

  bool Usable() const { return history_ != nullptr && editLine_ != nullptr; }

  bool ReadLine(const std::string& prompt, std::string& line) override {
    prompt_ = prompt;
    int count = 0;
    const char* typed = lib_.el_gets(editLine_, &count);
    if (typed == nullptr || count <= 0) return false;
    line.assign(typed, static_cast<std::size_t>(count));
    std::string entry = line;
    if (!entry.empty() && entry.back() == '\n') entry.pop_back();
    if (entry.find_first_not_of(" \t") != std::string::npos) {
      HistEvent event;
      lib_.history(history_, &event, H_ENTER, entry.c_str());
    }
    return true;
  }

 private:
  static EditLineEditor& Of(EditLine* editLine, const Libedit& lib) {
    void* self = nullptr;
    lib.el_get(editLine, EL_CLIENTDATA, &self);
    return *static_cast<EditLineEditor*>(self);
  }

  static char* Prompt(EditLine* editLine) { return Of(editLine, *LoadedLibedit()).prompt_.data(); }

  // The editor's keys, one character at a time. A signal that interrupts the wait is no
  // error here: a resized window is measured again, and after a stop (Ctrl-Z) the line is
  // drawn again, since the shell has written over it.
  static int ReadCharacter(EditLine* editLine, wchar_t* character) {
    const Libedit& lib = *LoadedLibedit();
    std::mbstate_t state{};
    while (true) {
      if (detail::windowResized != 0) {
        detail::windowResized = 0;
        lib.el_resize(editLine);
      }
      if (detail::continued != 0) {
        detail::continued = 0;
        lib.el_set(editLine, EL_REFRESH);
      }
      char byte = 0;
      const ssize_t n = ::read(0, &byte, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return n == 0 ? 0 : -1;
      const std::size_t decoded = std::mbrtowc(character, &byte, 1, &state);
      if (decoded == static_cast<std::size_t>(-2)) continue;  // more bytes to come
      if (decoded == static_cast<std::size_t>(-1)) {
        state = std::mbstate_t{};  // not UTF-8: the byte is dropped
        continue;
      }
      return 1;
    }
  }

  void Bind(const char* keys, const char* command) {
    lib_.el_set(editLine_, EL_BIND, keys, command, static_cast<const char*>(nullptr));
  }

  const Libedit& lib_;
  History* history_;
  EditLine* editLine_;
  std::string prompt_;
};

std::unique_ptr<EditLineEditor> OpenEditor() {
  if (::isatty(0) == 0 || ::isatty(1) == 0) return nullptr;
  // The editor decodes what is typed by the locale's character set, and the game writes UTF-8
  // whatever the locale says, so the editor takes UTF-8 too: the environment's locale when
  // it is UTF-8, otherwise C.UTF-8. Without either, the terminal's own line input serves.
  const char* locale = std::setlocale(LC_CTYPE, "");
  if (locale == nullptr || !IsUtf8(nl_langinfo(CODESET))) {
    locale = std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  const Libedit* lib =
      locale != nullptr && IsUtf8(nl_langinfo(CODESET)) ? LoadedLibedit() : nullptr;
  if (lib == nullptr) {
    std::setlocale(LC_CTYPE, "C");
    return nullptr;
  }
  auto editor = std::make_unique<EditLineEditor>(*lib);
  if (!editor->Usable()) return nullptr;
  detail::Handle(SIGWINCH, NoteResize, 0);
  return editor;
}

}  // namespace

std::unique_ptr<LineEditor> detail::OpenLineEditor() {
  return OpenEditor();
}

}  // namespace brassvane::platform
