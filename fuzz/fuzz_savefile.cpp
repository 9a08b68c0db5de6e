// Feeds arbitrary bytes to the save file's decoder. Whatever it accepts must survive a
// write and a read back unchanged, since that is what sync() and the next open do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/storage/EntryFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dv::log::setQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dv::storage;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto entries = decodeEntries(kSaveFormat, bytes, ".dted.sf", &why);
  if (!entries) {
    DV_FUZZ_CHECK(!why.empty());
    return 0;
  }
  for (const auto& [key, entry] : *entries) {
    DV_FUZZ_CHECK(entry.isInt() != entry.isString());
    (void)entry.text();
  }
  std::string encoded = encodeEntries(kSaveFormat, *entries);
  auto again = decodeEntries(kSaveFormat, encoded, ".dted.sf");
  DV_FUZZ_CHECK(again.has_value());
  DV_FUZZ_CHECK(*again == *entries);
  // A save file is never taken for a preference file.
  DV_FUZZ_CHECK(!decodeEntries(kPrefsFormat, encoded, "prefs.json").has_value());
  return 0;
}
