#pragma once
// Running the built homefix executable from a test: output to files (so nothing
// blocks on a full pipe), exit status, lines.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hftest {

struct Result {
  int status = -1;
  std::string out, err;
  std::vector<std::string> OutLines() const { return Split(out); }
  std::vector<std::string> ErrLines() const { return Split(err); }
  static std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> lines;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// Runs `program args...` with its output in `outFile` and `errFile`.
inline Result RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& outFile, const std::filesystem::path& errFile) {
  pid_t pid = fork();
  if (pid == 0) {
    FILE* o = std::freopen(outFile.c_str(), "w", stdout);
    FILE* e = std::freopen(errFile.c_str(), "w", stderr);
    if (!o || !e) _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    _exit(127);
  }
  Result r;
  int ws = 0;
  waitpid(pid, &ws, 0);
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  r.out = ReadAll(outFile);
  r.err = ReadAll(errFile);
  return r;
}

}  // namespace hftest
