/*
 * Exercises the preference store, a single instance that keeps typed entries in memory and uses
 * prefs.json for flush and reload. The instance outlives each test, so the fixture's reload in a
 * new folder is what gives every test an empty start. Setters change memory and the dirty flag; a
 * successful flush writes the entries and clears the flag; reload throws away unflushed changes
 * and reads the file of the current data folder.
 */
#include <gtest/gtest.h>

#include "platform/storage/EntryFile.h"
#include "platform/storage/SaveFile.h"
#include "StorageFixture.h"

namespace dv::test {
namespace {

using PreferenceStoreTest = StorageTest;

TEST_F(PreferenceStoreTest, SetsAreSeenAtOnceAndTypesStaySeparate) {
  auto& prefs = PreferenceStore::instance();
  EXPECT_EQ(prefs.getInt("currentcount", 0), 0);
  EXPECT_EQ(prefs.getString("weapon", "none"), "none");
  prefs.setInt("currentcount", 3);
  prefs.setString("weapon", "weapon2");
  EXPECT_EQ(prefs.getInt("currentcount", 0), 3);
  EXPECT_EQ(prefs.getString("weapon", ""), "weapon2");
  // A key holds one typed entry. Asking for the other type gives the caller's default, with no
  // conversion between 3 and "3".
  EXPECT_EQ(prefs.getString("currentcount", "d"), "d");
  EXPECT_EQ(prefs.getInt("weapon", -1), -1);
  EXPECT_TRUE(prefs.hasKey("weapon"));
  prefs.deleteKey("weapon");
  EXPECT_FALSE(prefs.hasKey("weapon"));
  EXPECT_TRUE(names().empty()) << "nothing reaches the disk before a flush";
}

TEST_F(PreferenceStoreTest, BoolsAreTheInts1And0) {
  auto& prefs = PreferenceStore::instance();
  EXPECT_TRUE(prefs.getBool("wasopened", true));
  EXPECT_FALSE(prefs.getBool("wasopened", false));
  prefs.setBool("wasopened", true);
  EXPECT_EQ(prefs.getInt("wasopened", -1), 1);
  EXPECT_TRUE(prefs.getBool("wasopened", false));
  prefs.setBool("wasopened", false);
  EXPECT_EQ(prefs.getInt("wasopened", -1), 0);
  EXPECT_FALSE(prefs.getBool("wasopened", true));
  // Only a stored 1 reads as true. The default is true here, so a false result proves that 2, -1
  // and 100 count as stored values and do not fall back to it.
  for (int stored : {2, -1, 100}) {
    prefs.setInt("wasopened", stored);
    EXPECT_FALSE(prefs.getBool("wasopened", true)) << stored;
  }
  prefs.setString("wasopened", "1");
  EXPECT_TRUE(prefs.getBool("wasopened", true)) << "a string entry reads as the default";
}

TEST_F(PreferenceStoreTest, OnlyRealChangesMarkTheStoreDirty) {
  auto& prefs = PreferenceStore::instance();
  EXPECT_FALSE(prefs.dirty());
  prefs.setInt("lastlevel", 0);
  EXPECT_TRUE(prefs.dirty()) << "a new key is a change even at the default value";
  ASSERT_TRUE(prefs.flush());
  EXPECT_FALSE(prefs.dirty());

  prefs.setInt("lastlevel", 0);
  prefs.deleteKey("absent");
  EXPECT_FALSE(prefs.dirty());
  // The comparison covers the type as well as the value: int 0 to string "0" is a change, while
  // int 0 to int 0 above was not.
  prefs.setString("lastlevel", "0");
  EXPECT_TRUE(prefs.dirty()) << "same text, other type";
  prefs.flushIfDirty();
  EXPECT_FALSE(prefs.dirty());
  prefs.deleteKey("lastlevel");
  EXPECT_TRUE(prefs.dirty());
}

TEST_F(PreferenceStoreTest, FlushWritesAndReloadReadsBack) {
  auto& prefs = PreferenceStore::instance();
  prefs.setInt("MY_REWARD_KEY", 250);
  prefs.setString("LastRewardTime", "2026-12-23 10:15:00");
  ASSERT_TRUE(prefs.flush());
  EXPECT_EQ(prefs.path(), file("prefs.json"));
  EXPECT_EQ(names(), std::vector<std::string>{"prefs.json"});

  prefs.setInt("MY_REWARD_KEY", 999);  // dropped by the reload below
  prefs.reload();
  EXPECT_FALSE(prefs.dirty());
  EXPECT_EQ(prefs.getInt("MY_REWARD_KEY", 0), 250);
  EXPECT_EQ(prefs.getString("LastRewardTime", ""), "2026-12-23 10:15:00");

  // The file is the same typed document as the save file, under its own format name.
  auto onDisk = storage::peekEntryFile(file("prefs.json"), storage::kPrefsFormat);
  EXPECT_EQ(onDisk, prefs.entries());
  // Asking for another format name yields no entries, so a preference file cannot pass for a save
  // file.
  EXPECT_TRUE(storage::peekEntryFile(file("prefs.json"), storage::kSaveFormat).empty());

  // The preference "MoneyAmount" and the save file's are two values.
  prefs.setInt("MoneyAmount", 10);
  EXPECT_EQ(SaveFile(".dted.sf").loadInt("MoneyAmount", 0), 0);
}

TEST_F(PreferenceStoreTest, ReloadFollowsTheDataFolder) {
  auto& prefs = PreferenceStore::instance();
  prefs.setInt("lastmap", 2);
  ASSERT_TRUE(prefs.flush());
  std::filesystem::path other = dir / "other";
  storage::setDataDir(other.string());
  prefs.reload();
  EXPECT_FALSE(prefs.hasKey("lastmap"));
  prefs.setInt("lastmap", 1);
  ASSERT_TRUE(prefs.flush());
  EXPECT_TRUE(std::filesystem::exists(other / "prefs.json")) << "the first write makes the folder";
  // Back in the first folder the value is 2 again, because the 1 set meanwhile went to the other
  // folder's file.
  storage::setDataDir(dir.string());
  prefs.reload();
  EXPECT_EQ(prefs.getInt("lastmap", 0), 2);
}

TEST_F(PreferenceStoreTest, UnreadableFileIsMovedAsideAndTheStoreOpensEmpty) {
  write("prefs.json", "{\"format\": \"dravolt-prefs\", \"entries\": {\"lastlevel\": ");
  auto& prefs = PreferenceStore::instance();
  prefs.reload();
  EXPECT_TRUE(prefs.entries().empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(file("prefs.json")), std::string::npos);
  // The bad file is renamed, not copied, so one name is left and prefs.json is free for the next
  // flush.
  auto files = names();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].rfind("prefs.json.corrupt-", 0), 0u);
  prefs.setInt("lastlevel", 3);
  ASSERT_TRUE(prefs.flush());
  prefs.reload();
  EXPECT_EQ(prefs.getInt("lastlevel", 0), 3);
}

}  // namespace
}  // namespace dv::test
