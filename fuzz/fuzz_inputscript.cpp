// Feeds arbitrary text to the input-script parser that headless runs read with --input.
// A refused script gets a message naming the script; an accepted one holds only entries
// the player can fire: a time that is not negative and a button it knows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = dv::InputScript::parse(text, "fuzz.json", &error);
  if (!script) {
    DV_FUZZ_CHECK(error.rfind("input script \"fuzz.json\": ", 0) == 0);
    return 0;
  }
  DV_FUZZ_CHECK(error.empty());
  DV_FUZZ_CHECK(script->source() == "fuzz.json");
  for (const auto& e : script->entries()) {
    DV_FUZZ_CHECK(std::isfinite(e.t) && e.t >= 0);
    DV_FUZZ_CHECK(!e.button.empty());
    if (e.verb != dv::InputScript::Verb::Click) {
      // Held buttons are stored by their object name, which is one of the six controls.
      bool known = false;
      for (const char* b : {"gas", "brake", "left", "right", "boost", "shoot"})
        known = known || e.button == dv::InputScript::buttonObject(b);
      DV_FUZZ_CHECK(known);
    }
  }
  return 0;
}
