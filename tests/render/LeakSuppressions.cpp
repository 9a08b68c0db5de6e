// SDL 2.26 keeps its error text in per-thread storage that is never freed for the main
// thread (SDL_Quit does not release it), so every test that makes SDL report an error
// (a missing sprite file) would show a 16-byte leak under the leak checker. The hook is
// read only by sanitizer builds.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\n"; }
