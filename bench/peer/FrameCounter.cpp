// Counts the frames a peer game shows, for dravolt-bench's side-by-side processor time.
// Loaded into the peer with LD_PRELOAD: it stands in for SDL 1.2's buffer swap, adds one
// to a counter in the file named by DRAVOLT_PEER_FRAMES (mapped shared, so the bench reads
// it while the peer runs) and hands the call on to the real library.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

using SwapFunction = void (*)();

std::atomic<std::uint64_t>* mapCounter() {
  const char* path = std::getenv("DRAVOLT_PEER_FRAMES");
  if (!path) return nullptr;
  int fd = open(path, O_RDWR);
  if (fd < 0) return nullptr;
  void* memory = mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  return memory == MAP_FAILED ? nullptr : static_cast<std::atomic<std::uint64_t>*>(memory);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapBuffers() {
  static SwapFunction real = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
  static std::atomic<std::uint64_t>* counter = mapCounter();
  if (counter) counter->fetch_add(1, std::memory_order_relaxed);
  if (real) real();
}
