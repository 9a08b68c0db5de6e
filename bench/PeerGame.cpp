/*
 * Runs another game as a child process on a given X display and works out its processor time per
 * shown frame and its frame rate. The child counts its frames in a small file that both processes
 * map, while its processor time comes from /proc. Setup must go in order: programs found, counter
 * file zeroed, database built, file mapped, child started. Both figures are differences between
 * two samples taken while the child is alive, so it is stopped after the second. A failed step
 * returns early with the reason in whyNot and measured left false.
 */
#include "PeerGame.h"

#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace dv::bench {

namespace {

using Clock = std::chrono::steady_clock;

// utime + stime of a running process (all its threads), in seconds.
double processCpu(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The command name sits in parentheses and may itself hold spaces or ')', so fields are counted
  // from the last ')'. Skipping two characters passes it and the space, which leaves the state
  // field first.
  size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  double user = 0, system = 0;
  // Fields after the command: state is the 3rd of the line, utime the 14th, stime the 15th.
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) user = std::atof(field.c_str());
    if (i == 15) system = std::atof(field.c_str());
  }
  // The fields are in clock ticks: at 100 ticks a second, 250 user and 50 system ticks give 3.0 s.
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Asks the process to end, polls for up to about 2 s (40 x 50 ms), then kills it. Both paths reap
// the child, so no zombie remains.
void stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 40; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

PeerFigures measurePeerGame(const std::string& display, const std::string& workDir, const std::string& frameCounter,
                            double seconds) {
  PeerFigures figures;
  figures.level = "tut1";
  const std::string xmoto = findProgram("xmoto");
  if (xmoto.empty()) {
    figures.whyNot = "xmoto is not installed (apt-get install xmoto xdotool)";
    return figures;
  }
  const std::string xdotool = findProgram("xdotool");
  if (xdotool.empty()) {
    figures.whyNot = "xdotool is not installed: nothing would drive the peer (apt-get install xdotool)";
    return figures;
  }
  if (access(frameCounter.c_str(), R_OK) != 0) {
    figures.whyNot = "the peer frame counter was not built";
    return figures;
  }
  const std::string config = workDir + "/peer";
  const std::string framesFile = workDir + "/peer-frames";
  {
    // The file must be eight bytes long before it is mapped, as touching a page with no file
    // behind it raises SIGBUS. The inner scope closes the stream, so the zero is written out by
    // then.
    std::ofstream zero(framesFile, std::ios::binary);
    std::uint64_t nothing = 0;
    zero.write(reinterpret_cast<const char*>(&nothing), sizeof nothing);
  }
  const std::vector<std::string> env = {"DISPLAY=" + display, "HOME=" + workDir, "SDL_AUDIODRIVER=dummy"};
  // Its first start builds a level database: done before the measured run, not counted.
  runToEnd({xmoto, "--configpath", config, "--nowww", "--nosound", "--listlevels"}, env);

  int fd = open(framesFile.c_str(), O_RDWR);
  void* memory = fd >= 0 ? mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
  // The mapping stays valid after its descriptor is closed.
  if (fd >= 0) close(fd);
  if (memory == MAP_FAILED) {
    figures.whyNot = "could not map the peer frame counter";
    return figures;
  }
  auto* frames = static_cast<std::atomic<std::uint64_t>*>(memory);
  std::vector<std::string> peerEnv = env;
  peerEnv.push_back("LD_PRELOAD=" + frameCounter);
  peerEnv.push_back("DRAVOLT_PEER_FRAMES=" + framesFile);
  pid_t peer = spawn({xmoto, "--configpath", config, "--nowww", "--nosound", "-win", "-res", "1280x720", "--level", figures.level},
                     peerEnv);
  if (peer < 0) {
    munmap(memory, sizeof(std::uint64_t));
    figures.whyNot = "xmoto could not be started";
    return figures;
  }
  // Wait for the level to be on screen, then hold the throttle; each Return restarts the
  // level once the rider has finished or fallen (the end menu's first button).
  auto waitStart = Clock::now();
  while (frames->load() < 30 && Clock::now() - waitStart < std::chrono::seconds(60))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Tells the two ways out of the wait apart: enough frames, or the time limit.
  if (frames->load() < 30) {
    stop(peer);
    munmap(memory, sizeof(std::uint64_t));
    figures.whyNot = "xmoto showed no level within 60 s";
    return figures;
  }
  const std::vector<std::string> keyEnv = {"DISPLAY=" + display};
  runToEnd({xdotool, "keydown", "Up"}, keyEnv);
  // Sampled after the key press has returned, with processor time, frames and clock read back to
  // back so they cover nearly the same span.
  double cpu0 = processCpu(peer);
  std::uint64_t frames0 = frames->load();
  auto t0 = Clock::now();
  auto nextReturn = t0 + std::chrono::milliseconds(2500);
  while (Clock::now() - t0 < std::chrono::duration<double>(seconds)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (Clock::now() >= nextReturn) {
      runToEnd({xdotool, "key", "Return"}, keyEnv);
      // Advances from the previous deadline, not from now, so the time xdotool takes does not add
      // up: presses fall due at 2.5, 5.0, 7.5 s.
      nextReturn += std::chrono::milliseconds(2500);
    }
  }
  double cpu1 = processCpu(peer);
  std::uint64_t frames1 = frames->load();
  double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
  runToEnd({xdotool, "keyup", "Up"}, keyEnv);
  stop(peer);
  munmap(memory, sizeof(std::uint64_t));
  // Rejects a failed processor reading (-1) and keeps the frame difference below from being zero
  // or wrapping round.
  if (frames1 <= frames0 || cpu0 < 0 || cpu1 < 0) {
    figures.whyNot = "xmoto showed no frames while measured";
    return figures;
  }
  figures.measured = true;
  // For example, 6 s of processor time over 1200 frames is 5 ms a frame.
  figures.cpuPerFrameMs = (cpu1 - cpu0) / static_cast<double>(frames1 - frames0) * 1000.0;
  figures.framesPerSecond = static_cast<double>(frames1 - frames0) / elapsed;
  return figures;
}

}  // namespace dv::bench
