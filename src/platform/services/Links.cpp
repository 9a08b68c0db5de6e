#include "platform/services/Links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "platform/core/Log.h"

extern char** environ;

namespace dv {

namespace {
constexpr const char* kOpener = "xdg-open";
}

std::shared_ptr<const Links::Opening> Links::open(const std::string& address) {
  auto opening = std::make_shared<Opening>();
  std::string program = kOpener;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int err = posix_spawnp(&pid, kOpener, nullptr, nullptr, argv, environ);
  if (err != 0) {
    log::warn("links: cannot start {}: {}", kOpener, std::strerror(err));
    opening->state_.store(Opening::State::Failed, std::memory_order_release);
    return opening;
  }
  opening->started_ = true;
  // Reaped on the side, so the opener never lingers as a zombie process; how it ended is
  // left in the opening.
  std::thread([pid, opening] {
    int status = 0;
    const bool waited = waitpid(pid, &status, 0) == pid;
    const bool opened = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!opened) {
      opening->exitCode_ = waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      log::warn("links: {} could not open the address (exit {})", kOpener, opening->exitCode_);
    }
    opening->state_.store(opened ? Opening::State::Opened : Opening::State::Failed, std::memory_order_release);
  }).detach();
  return opening;
}

std::string Links::fileAddress(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  for (char ch : path) {
    auto c = static_cast<unsigned char>(ch);
    // strchr also finds the terminating zero, so a zero byte counts as plain here and the next
    // check sends it to the encoder.
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("-._~/", c);
    if (plain && c != 0) {
      out += static_cast<char>(c);
    } else {
      // A space, 0x20, becomes %20. The unsigned cast keeps bytes above 127 from giving a negative
      // index.
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace dv
