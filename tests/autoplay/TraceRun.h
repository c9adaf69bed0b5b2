#pragma once
// Runs the built homefix executable and reads its trace as it streams, so that a test can stop
// the run as soon as it has seen what it waits for.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hftest {

struct TraceLine {
  double time;
  std::string text;  // without the time field
};

/// Runs homefix with `args` (and the environment variables `env` set) and returns its trace lines
/// up to the first for which `stop` says true, when the run is stopped, or to the run's end.
inline std::vector<TraceLine> TraceUntil(const std::vector<std::string>& args,
                                         const std::vector<std::pair<std::string, std::string>>& env,
                                         const std::function<bool(const TraceLine&)>& stop) {
  int out[2];
  if (pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(HOMEFIX_EXE)};
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(HOMEFIX_EXE, argv.data());
    _exit(127);
  }
  close(out[1]);
  std::vector<TraceLine> lines;
  FILE* in = fdopen(out[0], "r");
  char buf[4096];
  bool stopped = false;
  while (in && !stopped && std::fgets(buf, sizeof buf, in)) {
    std::string s(buf);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    size_t space = s.find(' ');
    if (space == std::string::npos) continue;
    lines.push_back({std::strtod(s.c_str(), nullptr), s.substr(space + 1)});
    stopped = stop(lines.back());
  }
  if (stopped) kill(pid, SIGTERM);
  if (in) std::fclose(in);
  int status = 0;
  waitpid(pid, &status, 0);
  return lines;
}

}  // namespace hftest
