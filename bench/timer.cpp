// Times whole processes the way a shell would run them with `< input > /dev/null`, without
// a shell in between: each command is started directly, runs in turn with the others (so
// that a noisy machine slows all of them alike), and is reported with its median and best
// wall time and its peak resident memory.
//
//   brassvane_timer RUNS LABEL INPUT PROGRAM [ARGS...] [--- LABEL INPUT PROGRAM [ARGS...]]...
//
// prints one line per command: LABEL MEDIAN_MICROSECONDS BEST_MICROSECONDS PEAK_RSS_KIB.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
  std::string label;
  std::string input;
  std::vector<char*> argv;
  std::vector<double> micros;
  long peakKib = 0;
};

// Runs the command once; false when it could not start or did not exit with status 0.
bool RunOnce(Command& command) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, command.input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int error =
      posix_spawnp(&pid, command.argv[0], &actions, nullptr, command.argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    std::fprintf(stderr, "%s: %s\n", command.argv[0], std::strerror(error));
    return false;
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  const auto end = std::chrono::steady_clock::now();
  command.micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  command.peakKib = std::max(command.peakKib, usage.ru_maxrss);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s exited abnormally\n", command.label.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s RUNS LABEL INPUT PROGRAM [ARGS...] [--- ...]\n", argv[0]);
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  std::vector<Command> commands;
  for (int i = 2; i < argc;) {
    if (argc - i < 3) {
      std::fprintf(stderr, "a command needs LABEL INPUT PROGRAM\n");
      return 2;
    }
    Command command;
    command.label = argv[i++];
    command.input = argv[i++];
    while (i < argc && std::strcmp(argv[i], "---") != 0) command.argv.push_back(argv[i++]);
    command.argv.push_back(nullptr);
    if (i < argc) ++i;  // the separator
    commands.push_back(std::move(command));
  }

  // One round unmeasured, to fill the caches, then the measured rounds in turn.
  for (Command& command : commands) {
    if (!RunOnce(command)) return 1;
    command.micros.clear();
  }
  for (int r = 0; r < runs; ++r) {
    for (Command& command : commands) {
      if (!RunOnce(command)) return 1;
    }
  }
  for (Command& command : commands) {
    std::vector<double> t = command.micros;
    std::sort(t.begin(), t.end());
    const double median =
        t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
    std::printf("%s %.1f %.1f %ld\n", command.label.c_str(), median, t.front(), command.peakKib);
  }
  return 0;
}
