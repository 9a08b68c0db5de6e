/*
 * Tests that a file write either lands whole or leaves the old file as it was. The first test
 * calls writeAtomically directly; the second switches on a failure before the rename and sends a
 * save, a raw byte write and a preference flush into it. After a failure the folder listing must
 * show no leftovers.
 */
#include <gtest/gtest.h>

#include "platform/storage/SaveFile.h"
#include "StorageFixture.h"

namespace dv::test {
namespace {

using AtomicFileTest = StorageTest;

TEST_F(AtomicFileTest, WritesWholeFilesAndMakesTheFolder) {
  std::string nested = file("a/b/c.bin");
  // The explicit length of 18 keeps the zero byte and what follows it; built from the literal
  // alone, the string would stop at "zero".
  std::string bytes("zero\0byte\nand more", 18);
  std::string error;
  ASSERT_TRUE(storage::writeAtomically(nested, bytes, &error)) << error;
  EXPECT_EQ(storage::readWhole(nested), bytes);
  ASSERT_TRUE(storage::writeAtomically(nested, "short"));
  EXPECT_EQ(storage::readWhole(nested), "short") << "a shorter write leaves no tail";
  EXPECT_FALSE(storage::readWhole(file("a/b")).has_value()) << "a folder is not a file";
  EXPECT_FALSE(storage::readWhole(file("missing")).has_value());
}

TEST_F(AtomicFileTest, InterruptedWriteKeepsTheOldFileWhole) {
  {
    SaveFile save(".dted.sf");
    save.saveInt("MoneyAmount", 500);
    ASSERT_TRUE(save.sync());
  }
  const std::string before = read(".dted.sf");

  storage::setFailBeforeRename(true);
  SaveFile save(".dted.sf");
  save.saveInt("MoneyAmount", 0);
  save.saveString("carname", "car3");
  EXPECT_FALSE(save.sync());
  EXPECT_FALSE(SaveFile::fileWriteBytes(".dted.sf", {'x'}));
  PreferenceStore::instance().setInt("lastlevel", 4);
  EXPECT_FALSE(PreferenceStore::instance().flush());
  EXPECT_TRUE(PreferenceStore::instance().dirty()) << "a failed flush keeps the change pending";

  EXPECT_EQ(read(".dted.sf"), before);
  EXPECT_EQ(names(), std::vector<std::string>{".dted.sf"}) << "no temporary file is left behind";
  EXPECT_FALSE(warnings.empty());

  storage::setFailBeforeRename(false);
  EXPECT_EQ(SaveFile(".dted.sf").loadInt("MoneyAmount", -1), 500);
  // The view still holds both changes after its failed sync, so the same object can simply sync
  // again once the failure is switched off.
  ASSERT_TRUE(save.sync());
  EXPECT_EQ(SaveFile(".dted.sf").loadString("carname", ""), "car3");
  EXPECT_TRUE(PreferenceStore::instance().flush());
  EXPECT_FALSE(PreferenceStore::instance().dirty());
}

TEST_F(AtomicFileTest, FailedRenameReportsAndCleansUp) {
  std::filesystem::create_directories(dir / "taken" / "inside");  // a non-empty folder where the file should go
  std::string error;
  EXPECT_FALSE(storage::writeAtomically(file("taken"), "bytes", &error));
  // The message must carry the full target path, so a failure can be traced to its file.
  EXPECT_NE(error.find(file("taken")), std::string::npos) << error;
  EXPECT_EQ(names(), std::vector<std::string>{"taken"});
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken" / "inside"));
}

}  // namespace
}  // namespace dv::test
