// SDL keeps its error text and font state in storage that lives as long as the process;
// leak checks of sanitizer builds read this hook and skip it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2\nleak:libfreetype\n"; }
