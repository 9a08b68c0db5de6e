/*
 * Starts other programs by fork and exec and, when asked, waits for their exit code and processor
 * time. runToEnd builds on spawn; a caller of spawn itself gets the process id and has to wait for
 * the child on its own.
 */
#include "ChildProcess.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace dv::bench {

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& stdoutFile) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  // Only the child gets here. putenv keeps the pointer instead of copying, which works because
  // `env` stays alive until exec replaces the process.
  for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
  FILE* out = std::freopen(stdoutFile.empty() ? "/dev/null" : stdoutFile.c_str(), "w", stdout);
  FILE* err = std::freopen("/dev/null", "w", stderr);
  (void)out;
  (void)err;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // Reached only when exec failed. _exit skips the exit handlers and stdio buffers inherited from
  // the parent; the parent sees code 127.
  _exit(127);
}

int runToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env, double* cpuSeconds,
             const std::string& stdoutFile) {
  pid_t pid = spawn(argv, env, stdoutFile);
  if (pid < 0) return -1;
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) < 0) return -1;
  if (cpuSeconds)
    *cpuSeconds = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                  static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
  // A child ended by a signal has no exit code and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = std::string(path ? path : "") + ":/usr/games";
  size_t at = 0;
  while (at <= folders.size()) {
    size_t end = folders.find(':', at);
    if (end == std::string::npos) end = folders.size();
    std::string file = folders.substr(at, end - at) + "/" + name;
    if (end > at && access(file.c_str(), X_OK) == 0) return file;
    at = end + 1;
  }
  return "";
}

}  // namespace dv::bench
