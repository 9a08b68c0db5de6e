// Save and preference files that exist but cannot be read are left exactly as they are and
// never written; entries this build cannot decode survive every write; reads are bounded.
#include "StorageFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/RegularFile.h"
#include "platform/storage/EntryFile.h"
#include "platform/storage/SaveFile.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

bool mentions(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// Something that is not a readable file, put where a store file belongs.
struct Blocker {
  const char* name;
  void (*make)(const fs::path& at);
  const char* why;  // part of the message
};

// The device row reaches /dev/zero through a link, since making a device node needs special
// rights. A plain open of the FIFO for reading would block until a writer came.
const Blocker kBlockers[] = {
    {"folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder"},
    {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "a FIFO"},
    {"dangling link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nowhere", p); }, "dangling"},
    {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "character device"},
    {"too large",
     [](const fs::path& p) {
       std::ofstream f(p);
       // One byte over kReadLimit, the smallest size that must be turned down.
       f << std::string(kReadLimit + 1, ' ');
     },
     "limit of 4 MiB"},
};

// What is at a path, to tell it was left alone: its kind, size and link target.
std::string fingerprint(const fs::path& p) {
  // lstat looks at a link itself, where stat would follow it and fail on the dangling one. The
  // inode number can show a replacement even if kind and size match.
  struct stat st {};
  if (lstat(p.c_str(), &st) != 0) return "nothing";
  std::string out = std::to_string(st.st_mode) + "/" + std::to_string(st.st_size) + "/" + std::to_string(st.st_ino);
  if (S_ISLNK(st.st_mode)) out += "->" + fs::read_symlink(p).string();
  return out;
}

TEST_F(StorageTest, UnreadableSaveIsKeptAndNeverWritten) {
  for (const auto& b : kBlockers) {
    SCOPED_TRACE(b.name);
    fs::path at = dir / (std::string("save-") + b.name);
    b.make(at);
    std::string before = fingerprint(at);
    warnings.clear();
    // The counter runs on across the cases, so the check below uses the difference.
    int failedBefore = storage::failedWriteCount();

    SaveFile file(at.string());
    // unreadable() tells this state from a missing file, which also opens with no entries.
    EXPECT_TRUE(file.unreadable());
    EXPECT_TRUE(file.entries().empty());
    EXPECT_TRUE(mentions(warnings, at.string()) && mentions(warnings, b.why)) << ::testing::PrintToString(warnings);
    file.saveInt("MoneyAmount", 900);
    EXPECT_FALSE(file.sync());
    EXPECT_FALSE(file.sync());
    EXPECT_FALSE(SaveFile::fileWriteBytes(at.string(), {'x'}));
    EXPECT_EQ(fingerprint(at), before);
    // Two syncs and one fileWriteBytes make three refusals. Each adds to the count, though the log
    // mentions the refusal once.
    EXPECT_EQ(storage::failedWriteCount(), failedBefore + 3);
    size_t refusals = 0;
    for (const auto& w : warnings) refusals += w.find("not written") != std::string::npos;
    EXPECT_EQ(refusals, 1u) << "a refused write is logged once";
    for (const auto& name : names()) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
  }
}

TEST_F(StorageTest, UnreadablePreferencesAreKeptAndNeverWritten) {
  fs::path at = dir / "prefs.json";
  // Nothing writes to this FIFO, so a plain blocking open in reload would hang the test.
  ASSERT_EQ(mkfifo(at.c_str(), 0644), 0);
  PreferenceStore& prefs = PreferenceStore::instance();
  prefs.reload();
  EXPECT_TRUE(mentions(warnings, "prefs.json") && mentions(warnings, "a FIFO"));
  prefs.setInt("adPerClickCount", 3);
  EXPECT_EQ(prefs.getInt("adPerClickCount", 0), 3);  // the game carries on in memory
  EXPECT_FALSE(prefs.flush());
  prefs.flushIfDirty();
  struct stat st {};
  ASSERT_EQ(lstat(at.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  // Once the file is gone the store starts empty and writes again.
  fs::remove(at);
  // The reload looks at the path again, and it must come before setInt because it drops unflushed
  // changes.
  prefs.reload();
  prefs.setInt("adPerClickCount", 4);
  EXPECT_TRUE(prefs.flush());
  EXPECT_NE(read("prefs.json").find("adPerClickCount"), std::string::npos);
}

TEST_F(StorageTest, UnreadableBecausePermissionsDeniedIsKept) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  write(".dted.sf", storage::encodeEntries(storage::kSaveFormat, {{"MoneyAmount", StoreEntry(5)}}));
  // Renaming a new file over this one needs rights on the folder, not on the file, so the system
  // would allow it; the refusal has to come from the storage code.
  ASSERT_EQ(chmod(file(".dted.sf").c_str(), 0), 0);
  SaveFile save(".dted.sf");
  EXPECT_TRUE(save.unreadable());
  EXPECT_FALSE(save.sync());
  chmod(file(".dted.sf").c_str(), 0644);
  EXPECT_NE(read(".dted.sf").find("MoneyAmount"), std::string::npos);
}

TEST_F(StorageTest, SymlinkedSaveIsWrittenThroughToItsTarget) {
  fs::create_directory(dir / "cloud");
  write("cloud/real.sf", storage::encodeEntries(storage::kSaveFormat, {{"MoneyAmount", StoreEntry(5)}}));
  // The target is relative to the link's own folder. Renaming a new file onto the link would
  // replace the link itself, so the write has to land on the file it points to.
  fs::create_symlink("cloud/real.sf", dir / ".dted.sf");
  SaveFile save(".dted.sf");
  EXPECT_EQ(save.loadInt("MoneyAmount", 0), 5);
  save.saveInt("MoneyAmount", 80);
  ASSERT_TRUE(save.sync());
  EXPECT_TRUE(fs::is_symlink(dir / ".dted.sf"));
  EXPECT_EQ(SaveFile(".dted.sf").loadInt("MoneyAmount", 0), 80);
  EXPECT_NE(read("cloud/real.sf").find("80"), std::string::npos);
}

TEST_F(StorageTest, EntriesThisVersionCannotDecodeAreWrittenBackUntouched) {
  const std::string doc = R"({"format": "dravolt-save", "version": 1, "entries": {
      "MoneyAmount": {"int": 10},
      "wheelTint": {"colour": [1, 0.5, 0]},
      "bigScore": {"int": 99999999999},
      "replaced": {"float": 2.5}}})";
  write(".dted.sf", doc);
  {
    SaveFile save(".dted.sf");
    // The three are wheelTint and replaced, whose types the loader does not know, and bigScore,
    // whose int is beyond 32 bits. Saving "replaced" below takes the place of its kept entry,
    // while the other two go back as they came.
    EXPECT_EQ(save.keptEntries().size(), 3u);
    EXPECT_TRUE(mentions(warnings, "wheelTint") && mentions(warnings, "bigScore"));
    save.saveInt("MoneyAmount", 20);
    save.saveString("replaced", "now text");
    ASSERT_TRUE(save.sync());
  }
  // Parsed values are compared, so spacing and key order in the file do not matter.
  auto onDisk = nlohmann::json::parse(read(".dted.sf"))["entries"];
  EXPECT_EQ(onDisk["wheelTint"], nlohmann::json::parse(R"({"colour": [1, 0.5, 0]})"));
  EXPECT_EQ(onDisk["bigScore"], nlohmann::json::parse(R"({"int": 99999999999})"));
  EXPECT_EQ(onDisk["replaced"], nlohmann::json::parse(R"({"string": "now text"})"));
  EXPECT_EQ(onDisk["MoneyAmount"], nlohmann::json::parse(R"({"int": 20})"));

  // The preferences keep theirs the same way.
  write("prefs.json", R"({"format": "dravolt-prefs", "version": 1, "entries": {"volume": {"real": 0.7}}})");
  PreferenceStore::instance().reload();
  PreferenceStore::instance().setInt("adPerClickCount", 1);
  ASSERT_TRUE(PreferenceStore::instance().flush());
  EXPECT_EQ(nlohmann::json::parse(read("prefs.json"))["entries"]["volume"], nlohmann::json::parse(R"({"real": 0.7})"));
}

TEST_F(StorageTest, AKnownKeyOfTheWrongTypeIsNamedOnce) {
  write(".dted.sf", storage::encodeEntries(storage::kSaveFormat, {{"MoneyAmount", StoreEntry(std::string("lots"))}}));
  SaveFile save(".dted.sf");
  // Both reads give the default 7, but the mismatch is logged just once for the two.
  EXPECT_EQ(save.loadInt("MoneyAmount", 7), 7);
  EXPECT_EQ(save.loadInt("MoneyAmount", 7), 7);
  size_t named = 0;
  for (const auto& w : warnings) named += w.find("\"MoneyAmount\" holds a string") != std::string::npos;
  EXPECT_EQ(named, 1u) << ::testing::PrintToString(warnings);

  // The other direction, an int where a string is asked for; the entry lives in memory, so no
  // flush is needed.
  PreferenceStore::instance().setInt("carname", 3);
  warnings.clear();
  EXPECT_EQ(PreferenceStore::instance().getString("carname", "car0"), "car0");
  EXPECT_TRUE(mentions(warnings, "\"carname\" holds an int"));
}

// Works without the fixture, so the test makes its own files in the system's temporary folder,
// with the pid in the name to keep parallel runs apart, and removes them itself.
TEST(RegularFileRead, OnlyRegularFilesUnderTheLimit) {
  EXPECT_TRUE(readRegularFile("/no/such/file").missing());
  RegularFile zero = readRegularFile("/dev/zero");
  EXPECT_EQ(zero.status, RegularFile::Status::Unreadable);
  EXPECT_NE(zero.error.find("character device"), std::string::npos) << zero.error;
  EXPECT_NE(readRegularFile("/").error.find("a folder"), std::string::npos);

  std::string fifo = (fs::temp_directory_path() / ("dravolt-fifo-" + std::to_string(getpid()))).string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  RegularFile pipe = readRegularFile(fifo);  // returns at once, no writer needed
  EXPECT_NE(pipe.error.find("a FIFO"), std::string::npos) << pipe.error;
  fs::remove(fifo);

  std::string small = (fs::temp_directory_path() / ("dravolt-small-" + std::to_string(getpid()))).string();
  std::ofstream(small) << "0123456789";
  EXPECT_EQ(readRegularFile(small).content, "0123456789");
  // The file has 10 bytes and the limit is 9, so the read is refused as a whole and not cut to the
  // first 9.
  RegularFile big = readRegularFile(small, 9);
  EXPECT_EQ(big.status, RegularFile::Status::Unreadable);
  EXPECT_NE(big.error.find("limit of 9 bytes"), std::string::npos) << big.error;
  fs::remove(small);
}

}  // namespace
}  // namespace dv::test
