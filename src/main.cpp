// The dravolt program. The full command line arrives with the game's scenes.
#include <cstdio>

int main(int argc, char** argv) {
  std::puts("dravolt: the game is being assembled; no scenes are registered yet.");
  return argc > 1 ? 2 : 0;
}
