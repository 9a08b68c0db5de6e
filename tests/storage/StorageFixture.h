/*
 * Base fixture that the storage tests build on. SetUp points the data folder at a new directory
 * and then reloads the preference store, so that entries of an earlier test are gone. TearDown
 * detaches the log listener, clears the failure switch and deletes the folder.
 */
#pragma once
// Every storage test runs in a fresh temporary data folder and records the log lines written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/PreferenceStore.h"

namespace dv::test {

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "dravolt-storage-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
    // buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    storage::setDataDir(dir.string());
    PreferenceStore::instance().reload();
    log::setQuiet(true);
    log::setListener([this](log::Level level, std::string_view text) {
      if (level >= log::Level::Warning) warnings.emplace_back(text);
    });
  }
  void TearDown() override {
    // The listener captured this, so it must go before the fixture is destroyed.
    log::setListener(nullptr);
    storage::setFailBeforeRename(false);
    // The error_code overload reports a failed removal there instead of throwing.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::string file(const std::string& name) const { return (dir / name).string(); }
  void write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(storage::writeAtomically(file(name), bytes));
  }
  std::string read(const std::string& name) const { return storage::readWhole(file(name)).value_or("<missing>"); }
  /// The names in the data folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  std::filesystem::path dir;
  std::vector<std::string> warnings;
};

}  // namespace dv::test
