#pragma once
// Programs the bench starts: the game in a fresh process or a window, the virtual display,
// the peer game and what drives it.
#include <sys/types.h>

#include <string>
#include <vector>

namespace dv::bench {

/// Starts `argv` (a path, or a name looked up on PATH) with `env` added, its standard
/// output into `stdoutFile` (or nowhere) and its errors nowhere. The child's id, -1 when
/// it could not be made.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& stdoutFile = "");

/// Runs a program to its end: its exit code (-1 when it could not run or did not exit),
/// and its user + system time in seconds when `cpuSeconds` is given.
int runToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env, double* cpuSeconds = nullptr,
             const std::string& stdoutFile = "");

/// The program's path when it is found on PATH or in /usr/games, else empty.
std::string findProgram(const std::string& name);

}  // namespace dv::bench
