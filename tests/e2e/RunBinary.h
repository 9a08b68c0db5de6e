#pragma once
// Runs the real dravolt binary in a fresh data folder and reads what it wrote.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace dv::test {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
  nlohmann::json report;
};

inline std::string shellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("dravolt-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }

 private:
  fs::path path_;
};

/// Runs `dravolt ARGS`; with a report file name the report is parsed into the result.
inline RunResult runDravolt(const std::vector<std::string>& args, const std::string& reportPath = "") {
  std::string cmd = shellQuote(DRAVOLT_BINARY);
  for (const auto& a : args) cmd += " " + shellQuote(a);
  cmd += " 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!reportPath.empty()) {
    std::ifstream f(reportPath);
    if (f) r.report = nlohmann::json::parse(f, nullptr, false);
  }
  return r;
}

/// A dravolt running beside the test, its output going to a file.
class Background {
 public:
  Background(const std::vector<std::string>& args, std::string outputPath) : outputPath_(std::move(outputPath)) {
    std::vector<std::string> all{DRAVOLT_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) {
      int fd = ::open(outputPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
      }
      std::vector<char*> argv;
      for (auto& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Background() {
    if (pid_ > 0 && !done_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  void signal(int sig) const { kill(pid_, sig); }
  /// Waits for the end; the exit code, or 128 + signal when killed.
  int wait() {
    if (!done_) {
      waitpid(pid_, &status_, 0);
      done_ = true;
    }
    return code();
  }
  /// True once the program has ended (without waiting for it).
  bool ended() {
    if (!done_ && waitpid(pid_, &status_, WNOHANG) == pid_) done_ = true;
    return done_;
  }
  std::string output() const {
    std::ifstream f(outputPath_);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

 private:
  int code() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_); }
  pid_t pid_ = -1;
  int status_ = 0;
  bool done_ = false;
  std::string outputPath_;
};

/// Polls `ready` every 20 ms, at most `tries` times.
template <class Ready>
bool waitFor(Ready ready, int tries = 3000) {
  for (int i = 0; i < tries; ++i) {
    if (ready()) return true;
    usleep(20000);
  }
  return false;
}

/// A copy of the game's assets in dir/assets whose level files may be edited (the other
/// folders are links to the real ones); pass it with --assets.
inline std::string assetsWithOwnLevels(const TempDir& dir) {
  fs::path src = fs::path(DRAVOLT_SOURCE_DIR) / "assets";
  fs::path out = dir.path() / "assets";
  fs::create_directories(out);
  for (const auto& e : fs::directory_iterator(src))
    if (e.path().filename() != "levels") fs::create_directory_symlink(e.path(), out / e.path().filename());
  fs::copy(src / "levels", out / "levels");
  return out.string();
}

/// Events of one type from a report.
inline std::vector<nlohmann::json> eventsOf(const nlohmann::json& report, const std::string& type) {
  std::vector<nlohmann::json> out;
  if (!report.contains("events")) return out;
  for (const auto& e : report["events"])
    if (e.value("type", "") == type) out.push_back(e);
  return out;
}

}  // namespace dv::test
