#pragma once
// Runs the real dravolt binary in a fresh data folder and reads what it wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>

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

/// Events of one type from a report.
inline std::vector<nlohmann::json> eventsOf(const nlohmann::json& report, const std::string& type) {
  std::vector<nlohmann::json> out;
  if (!report.contains("events")) return out;
  for (const auto& e : report["events"])
    if (e.value("type", "") == type) out.push_back(e);
  return out;
}

}  // namespace dv::test
