// Puts arbitrary bytes where the preference file lives and reloads the store, the way a
// start of the game does. A file the store cannot read must be moved aside and read as
// empty; one it can read must come back unchanged after a flush and another reload.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/EntryFile.h"
#include "platform/storage/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {
fs::path g_dir;

void writeFile(const fs::path& p, std::string_view bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dv::log::setQuiet(true);
  // Prefer memory-backed scratch space: every input is a file write and a rename or two.
  fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  g_dir = base / ("dravolt-fuzz-prefs-" + std::to_string(::getpid()));
  fs::create_directories(g_dir);
  dv::storage::setDataDir(g_dir.string());
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(g_dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dv::storage;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(g_dir, ec)) fs::remove(e.path(), ec);
  fs::path file = g_dir / "prefs.json";
  writeFile(file, bytes);

  auto& prefs = dv::PreferenceStore::instance();
  prefs.reload();
  auto expected = decodeEntries(kPrefsFormat, bytes, "prefs.json");
  auto entries = prefs.entries();
  if (!expected) {
    DV_FUZZ_CHECK(entries.empty());
    DV_FUZZ_CHECK(!fs::exists(file));  // moved aside, not left to fail again
    size_t aside = 0;
    for (const auto& e : fs::directory_iterator(g_dir)) aside += e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0;
    DV_FUZZ_CHECK(aside == 1);
    return 0;
  }
  DV_FUZZ_CHECK(entries == *expected);
  for (const auto& [key, entry] : entries) {
    // Reads agree with the stored type; a bool is exactly the int 1.
    if (entry.isInt()) {
      DV_FUZZ_CHECK(prefs.getInt(key, entry.asInt() == 0 ? 1 : 0) == entry.asInt());
      DV_FUZZ_CHECK(prefs.getBool(key, false) == (entry.asInt() == 1));
      DV_FUZZ_CHECK(prefs.getString(key, "d") == "d");
    } else {
      DV_FUZZ_CHECK(prefs.getString(key, "") == entry.asString());
      DV_FUZZ_CHECK(prefs.getInt(key, -7) == -7);
    }
  }
  prefs.setInt("fuzz:counter", 1);
  DV_FUZZ_CHECK(prefs.flush());
  prefs.reload();
  auto reread = prefs.entries();
  auto want = *expected;
  want.insert_or_assign("fuzz:counter", dv::StoreEntry(1));
  DV_FUZZ_CHECK(reread == want);
  return 0;
}
