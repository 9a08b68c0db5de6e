// The atomic write's temporary files: names that cannot collide, stale ones cleared, and the
// folder made durably.
#include "StorageFixture.h"

#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "platform/storage/DataDirLock.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

TEST_F(StorageTest, TemporaryNamesLeftByAnotherProcessDoNotBlockTheWrite) {
  // After a restart in a fresh PID namespace our pid is the dead writer's pid.
  for (int n = 0; n < 2000; ++n) std::ofstream(file(".dted.sf.tmp-" + std::to_string(getpid()) + "-" + std::to_string(n)));
  std::string error;
  EXPECT_TRUE(storage::writeAtomically(file(".dted.sf"), "new", &error)) << error;
  EXPECT_EQ(read(".dted.sf"), "new");
}

TEST_F(StorageTest, StaleTemporariesOfTheFolderAreRemoved) {
  for (const char* name : {".dted.sf.tmp-4711-0", "prefs.json.tmp-0123456789abcdef"}) std::ofstream(file(name)) << "half";
  for (const char* name : {"notes.tmp-mine", "my.tmp-photos.png"}) std::ofstream(file(name)) << "theirs";
  fs::create_directory(dir / "folder.tmp-1");
  EXPECT_EQ(storage::removeStaleTemporaries(dir.string()), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"folder.tmp-1", "my.tmp-photos.png", "notes.tmp-mine"}));
}

TEST_F(StorageTest, WritesRefuseTargetsThatAreNoRegularFile) {
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  for (const char* name : {"folder", "dangling"}) {
    std::string error;
    EXPECT_FALSE(storage::writeAtomically(file(name), "x", &error)) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

TEST_F(StorageTest, NewFoldersAreMadeWithTheirParents) {
  std::string error;
  EXPECT_TRUE(storage::makeFolder(file("a/b/c"), &error)) << error;
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  std::ofstream(file("plain")) << "x";
  EXPECT_FALSE(storage::makeFolder(file("plain/sub"), &error));
  EXPECT_NE(error.find("plain"), std::string::npos) << error;
}

TEST_F(StorageTest, TheDataFolderLockIsHeldUntilReleased) {
  std::string error;
  bool busy = false;
  auto first = storage::DataDirLock::acquire(dir.string(), 0, &error, &busy);
  ASSERT_TRUE(first) << error;
  // flock locks belong to the open file, so a second open in this process contends too.
  EXPECT_FALSE(storage::DataDirLock::acquire(dir.string(), 0.1, &error, &busy));
  EXPECT_TRUE(busy);
  EXPECT_NE(error.find(dir.string()), std::string::npos) << error;
  first.reset();
  EXPECT_TRUE(storage::DataDirLock::acquire(dir.string(), 0, &error, &busy)) << error;
}

}  // namespace
}  // namespace dv::test
