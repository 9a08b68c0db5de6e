// The local cloud folder: best scores per account, saved games per account with conflict
// resolution, archives, atomic writes, and several writers on one folder losing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "ServicesFixture.h"
#include "platform/services/LocalCloud.h"
#include "platform/storage/AtomicFile.h"

namespace dv::test {
namespace {

using stores::CloudAccount;
using stores::ConflictPolicy;
using stores::LocalCloud;
using stores::SavedGameChange;

// Tests LocalCloud directly on a fresh temp folder, without the engine or a store client. What is
// saved lives in the folder and not in the object, so a second LocalCloud on the same path stands
// for another device, thread or process. The tests lean on this to set up stale versions and
// competing writers, then read the folder back to see what was kept.
class LocalCloudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setQuiet(true);
    dir = makeTempDir("dravolt-cloud");
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on an empty path.
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override {
    // The switch lives outside the fixture, so a test that stopped early with it on would make the
    // writes of later tests fail.
    storage::setFailBeforeRename(false);
    std::error_code ec;
    // The error_code overload reports a failed removal there instead of throwing out of TearDown.
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

TEST_F(LocalCloudTest, AccountsAreStableAndDrawnOnce) {
  LocalCloud cloud(dir.string());
  auto ada = cloud.signIn("Ada");
  ASSERT_TRUE(ada);
  // The id follows from the name alone, which lets later tests write to the account "shared"
  // without signing it in.
  EXPECT_EQ(ada->id, LocalCloud::accountIdFor("Ada"));
  EXPECT_NE(ada->id, LocalCloud::accountIdFor("Bob"));
  std::ifstream svg(ada->avatarPath);
  std::string picture((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
  EXPECT_NE(picture.find("<svg"), std::string::npos);
  EXPECT_NE(picture.find("<rect"), std::string::npos);  // the pattern is drawn

  // Another process on the same folder finds the same account remembered.
  LocalCloud other(dir.string());
  auto remembered = other.rememberedAccount();
  ASSERT_TRUE(remembered);
  EXPECT_EQ(remembered->name, "Ada");
  EXPECT_TRUE(other.forgetRememberedAccount());
  // The account was forgotten through the other object, so this one has to look in the folder and
  // not at a copy of its own.
  EXPECT_FALSE(cloud.rememberedAccount());
  EXPECT_FALSE(cloud.signIn(""));
}

TEST_F(LocalCloudTest, LeaderboardKeepsEveryAccountsBest) {
  LocalCloud cloud(dir.string());
  CloudAccount ada = *cloud.signIn("Ada"), bob = *cloud.signIn("Bob"), cy = *cloud.signIn("Cy");
  ASSERT_TRUE(cloud.submitScore("board", ada, 50));
  ASSERT_TRUE(cloud.submitScore("board", ada, 30));  // lower: kept at 50
  ASSERT_TRUE(cloud.submitScore("board", bob, 80));
  ASSERT_TRUE(cloud.submitScore("board", cy, 50));
  // If boards were mixed, this 999 would head the list below.
  ASSERT_TRUE(cloud.submitScore("other", cy, 999));
  auto rows = cloud.scores("board");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "Bob");
  EXPECT_EQ(rows[0].rank, 1);
  // Equal scores share a rank; the one reached first is listed first.
  EXPECT_EQ(rows[1].name, "Ada");
  EXPECT_EQ(rows[1].score, 50);
  EXPECT_EQ(rows[1].rank, 2);
  EXPECT_EQ(rows[2].name, "Cy");
  EXPECT_EQ(rows[2].rank, 2);
  EXPECT_FALSE(cloud.submitScore("", ada, 1));
}

TEST_F(LocalCloudTest, SavedGamesBelongToTheirAccount) {
  LocalCloud cloud(dir.string());
  std::string ada = cloud.signIn("Ada")->id, bob = cloud.signIn("Bob")->id;
  auto opened = cloud.openSavedGame(ada, "slot1");
  ASSERT_TRUE(opened);
  // A saved game that was never committed opens at version 0, the base the commit below passes.
  EXPECT_EQ(opened->version, 0);
  SavedGameChange change{"first", 1000, std::string("\x89PNG", 4)};
  // The explicit length of 10 keeps the zero byte and what follows it; built from the plain
  // literal, the string would end after "bytes".
  auto out = cloud.commitSavedGame(ada, "slot1", 0, change, std::string("bytes\0more", 10), ConflictPolicy::LongestPlaytime);
  ASSERT_TRUE(out);
  EXPECT_FALSE(out->conflict);
  EXPECT_EQ(cloud.savedGameData(ada, "slot1").value_or(""), std::string("bytes\0more", 10));
  EXPECT_TRUE(std::filesystem::exists(out->record.coverPath));
  EXPECT_FALSE(cloud.savedGameData(bob, "slot1"));
  EXPECT_TRUE(cloud.savedGames(bob).empty());
  // The last name fails for its question mark, as dashes are allowed. Single dots are allowed too,
  // yet ".." is refused.
  for (const char* bad : {"", "has space", "a/b", "..", "dash-is-fine-but-not?"}) EXPECT_FALSE(cloud.openSavedGame(ada, bad)) << bad;
  EXPECT_TRUE(LocalCloud::validSavedGameName("Game-1.v2_~"));
}

TEST_F(LocalCloudTest, ConflictingCommitsAreResolvedByThePolicy) {
  // With LongestPlaytime, 30 against 10 keeps the first commit, 10 against 30 the second, and a
  // tie at 20 goes to the later one. MostRecentlySaved keeps the later commit even at 10 against
  // 30.
  struct Case {
    ConflictPolicy policy;
    int64_t firstPlayed, secondPlayed;
    const char* kept;
  } cases[] = {
      {ConflictPolicy::LongestPlaytime, 30, 10, "first"},
      {ConflictPolicy::LongestPlaytime, 10, 30, "second"},
      {ConflictPolicy::LongestPlaytime, 20, 20, "second"},
      {ConflictPolicy::MostRecentlySaved, 30, 10, "second"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A folder for each case keeps the commits of one case from changing the versions seen by the
    // next.
    LocalCloud cloud((dir / std::to_string(n++)).string());
    std::string id = cloud.signIn("Ada")->id;
    // Two devices open the same saved game, then both commit.
    int64_t version = cloud.openSavedGame(id, "shared")->version;
    ASSERT_TRUE(cloud.commitSavedGame(id, "shared", version, {"a", c.firstPlayed, {}}, "first", c.policy));
    // This passes the version read before the first commit; being out of date is what makes it a
    // conflict.
    auto second = cloud.commitSavedGame(id, "shared", version, {"b", c.secondPlayed, {}}, "second", c.policy);
    ASSERT_TRUE(second);
    // The conflict is reported even when the incoming commit wins; kept then tells whether its
    // data was the one stored.
    EXPECT_TRUE(second->conflict);
    EXPECT_EQ(second->kept, std::string(c.kept) == "second");
    EXPECT_EQ(cloud.savedGameData(id, "shared").value_or(""), c.kept);
  }
}

TEST_F(LocalCloudTest, AFailedWriteKeepsTheLastCommit) {
  LocalCloud cloud(dir.string());
  std::string id = cloud.signIn("Ada")->id;
  ASSERT_TRUE(cloud.commitSavedGame(id, "slot", 0, {"one", 1, {}}, "old", ConflictPolicy::LongestPlaytime));
  storage::setFailBeforeRename(true);
  // The new playtime of 2 beats the stored 1, so the policy would not hold this commit back; only
  // the failed write does.
  EXPECT_FALSE(cloud.commitSavedGame(id, "slot", 1, {"two", 2, {}}, "new", ConflictPolicy::LongestPlaytime));
  storage::setFailBeforeRename(false);
  EXPECT_EQ(cloud.savedGameData(id, "slot").value_or(""), "old");
  // Data and description must both come from the first commit, or the record would describe bytes
  // it does not hold.
  EXPECT_EQ(cloud.savedGame(id, "slot")->description, "one");
}

TEST_F(LocalCloudTest, ArchivesAddListLoadAndDelete) {
  LocalCloud cloud(dir.string());
  std::string id = cloud.signIn("Ada")->id;
  auto a = cloud.addArchive(id, "one", "first", 5, 1, "PNGDATA", "png");
  // An archive may come without a cover: picture and extension are both empty here.
  auto b = cloud.addArchive(id, "two", "second", 6, 2, "", "");
  ASSERT_TRUE(a && b);
  auto list = cloud.archives(id);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, b->id);  // newest first
  EXPECT_EQ(storage::readWhole(a->coverPath).value_or(""), "PNGDATA");
  EXPECT_EQ(cloud.archiveData(id, a->id).value_or(""), "one");
  EXPECT_TRUE(cloud.deleteArchive(id, a->id));
  // Deleting the same id again finds nothing and returns false.
  EXPECT_FALSE(cloud.deleteArchive(id, a->id));
  EXPECT_FALSE(cloud.archive(id, a->id));
  EXPECT_FALSE(std::filesystem::exists(a->coverPath));
  EXPECT_FALSE(cloud.archiveData(id, "../x"));
  EXPECT_EQ(cloud.archives(id).size(), 1u);
}

// Each writer has its own cloud object, so each call opens its own lock handle, as two
// processes on one folder would.
TEST_F(LocalCloudTest, CloudThreadWritersOnOneFolderLoseNothing) {
  constexpr int kWriters = 3, kEach = 12;
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w) {
    threads.emplace_back([this, w] {
      LocalCloud cloud(dir.string());
      for (int i = 0; i < kEach; ++i) {
        // Every name is different, so each score adds a row: 3 writers with 12 each make 36, and a
        // lost update shows up as a smaller count.
        CloudAccount account = *cloud.signIn("writer" + std::to_string(w) + "-" + std::to_string(i));
        cloud.submitScore("board", account, w * 1000 + i);
        // All writers add to one account, so they compete for the same list and for new ids.
        cloud.addArchive(LocalCloud::accountIdFor("shared"), std::to_string(w) + ":" + std::to_string(i), "", 0, 0, "", "");
      }
    });
  }
  for (auto& t : threads) t.join();
  LocalCloud cloud(dir.string());
  EXPECT_EQ(cloud.scores("board").size(), static_cast<size_t>(kWriters * kEach));
  auto archives = cloud.archives(LocalCloud::accountIdFor("shared"));
  ASSERT_EQ(archives.size(), static_cast<size_t>(kWriters * kEach));
  std::set<std::string> ids;
  for (const auto& a : archives) ids.insert(a.id);
  // The set folds equal ids together, so matching sizes mean that no id was given out twice.
  EXPECT_EQ(ids.size(), archives.size());
}

TEST_F(LocalCloudTest, TwoProcessesOnOneFolderLoseNothing) {
  constexpr int kEach = 15;
  auto write = [this](const std::string& who) {
    // The cloud object is made inside the lambda, after the fork, so the processes share the
    // folder but no object.
    LocalCloud cloud(dir.string());
    for (int i = 0; i < kEach; ++i) {
      CloudAccount account = *cloud.signIn(who + std::to_string(i));
      cloud.submitScore("board", account, i);
      // The names differ by writer, such as child0 and parent0, so base version 0 does not run
      // into a conflict.
      cloud.commitSavedGame(LocalCloud::accountIdFor("shared"), who + std::to_string(i), 0, {"", 1, {}}, who, ConflictPolicy::LongestPlaytime);
    }
  };
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    write("child");
    // _exit ends the child without returning into gtest, whose TearDown would delete the folder
    // while the parent still writes to it.
    _exit(0);
  }
  // The parent writes before it waits, so that both processes can be at work at the same time.
  write("parent");
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Failures in the child do not reach the parent's gtest; its exit status and the counts below
  // stand in for them.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  LocalCloud cloud(dir.string());
  EXPECT_EQ(cloud.scores("board").size(), 2u * kEach);
  EXPECT_EQ(cloud.savedGames(LocalCloud::accountIdFor("shared")).size(), 2u * kEach);
}

}  // namespace
}  // namespace dv::test
