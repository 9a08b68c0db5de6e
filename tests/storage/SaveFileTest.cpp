/*
 * Tests SaveFile, a view that loads a file's entries when constructed, answers loads and saves
 * from memory and writes the whole view back on sync. Two views of one file share nothing, so the
 * last sync wins. Loading sorts damage into two kinds: a bad entry is skipped with a warning while
 * the rest loads, but a document that cannot be used as a whole is renamed to a corrupt copy and
 * the view opens empty. The static file functions work on a path and leave the caller no view to
 * manage.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/storage/SaveFile.h"
#include "StorageFixture.h"

namespace dv::test {
namespace {

constexpr const char* kSave = ".dted.sf";

// Wraps entry text in a valid save document, so that a test using it varies the entries alone.
std::string doc(const std::string& entries) {
  return R"({"format":"dravolt-save","version":1,"entries":{)" + entries + "}}";
}

using SaveFileTest = StorageTest;

TEST_F(SaveFileTest, MissingFileOpensEmptyAndReadsDefaults) {
  SaveFile save(kSave);
  EXPECT_TRUE(save.entries().empty());
  EXPECT_EQ(save.loadInt("MoneyAmount", 0), 0);
  EXPECT_EQ(save.loadString("nextlevel", "Level1.2"), "Level1.2");
  EXPECT_FALSE(save.hasKey("carname"));
  EXPECT_EQ(save.path(), file(kSave));
  EXPECT_TRUE(names().empty()) << "opening must not create the file";
}

TEST_F(SaveFileTest, SyncReachesDiskAndANewViewSeesIt) {
  {
    SaveFile save(kSave);
    save.saveInt("MoneyAmount", 120);
    save.saveString("carname", "car2");
    save.saveInt("car0/Engine", 3);
    EXPECT_EQ(save.loadInt("MoneyAmount", 0), 120);
    save.saveInt("MoneyAmount", 95);  // replaces
    ASSERT_TRUE(save.sync());
  }
  SaveFile again(kSave);
  EXPECT_EQ(again.loadInt("MoneyAmount", 0), 95);
  EXPECT_EQ(again.loadString("carname", "car0"), "car2");
  EXPECT_EQ(again.loadInt("car0/Engine", 0), 3);
  // Three, not four: the second save of MoneyAmount replaced 120 with 95 under the same key.
  EXPECT_EQ(again.entries().size(), 3u);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveFileTest, ViewsAreIndependentUntilSync) {
  SaveFile first(kSave);
  SaveFile second(kSave);
  first.saveInt("level1:2", 1);
  EXPECT_FALSE(second.hasKey("level1:2"));
  EXPECT_FALSE(SaveFile(kSave).hasKey("level1:2")) << "unsynced change reached the disk";
  ASSERT_TRUE(first.sync());
  EXPECT_FALSE(second.hasKey("level1:2")) << "an open view does not reread the file";
  EXPECT_EQ(SaveFile(kSave).loadInt("level1:2", 0), 1);

  // sync writes exactly the view: the second view's sync drops what it never saw.
  second.saveString("daynumber", "1");
  ASSERT_TRUE(second.sync());
  SaveFile last(kSave);
  EXPECT_FALSE(last.hasKey("level1:2"));
  EXPECT_EQ(last.loadString("daynumber", ""), "1");
}

TEST_F(SaveFileTest, IntAndStringEntriesAreSeparate) {
  SaveFile save(kSave);
  save.saveInt("car1", 1);
  save.saveString("carname", "car1");
  EXPECT_EQ(save.loadString("car1", "none"), "none");
  EXPECT_EQ(save.loadInt("carname", -7), -7);
  save.saveString("car1", "1");  // same key, other type: replaces
  EXPECT_EQ(save.loadInt("car1", 0), 0);
  EXPECT_EQ(save.loadString("car1", ""), "1");
  save.remove("car1");
  EXPECT_FALSE(save.hasKey("car1"));
  ASSERT_TRUE(save.sync());
  SaveFile again(kSave);
  EXPECT_FALSE(again.hasKey("car1"));
  // carname still holds a string after the round trip, so the int read gives the default 5.
  EXPECT_EQ(again.loadInt("carname", 5), 5);
}

TEST_F(SaveFileTest, Int32BoundsSurviveTheRoundTrip) {
  const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  {
    SaveFile save(kSave);
    save.saveInt("lo", lo);
    save.saveInt("hi", hi);
    // A tab, quotes and a two-byte UTF-8 character check that text is escaped on writing and
    // restored byte for byte.
    save.saveString("text", "tab\there \"quoted\" \xc3\xa9");
    ASSERT_TRUE(save.sync());
  }
  SaveFile again(kSave);
  EXPECT_EQ(again.loadInt("lo", 0), lo);
  EXPECT_EQ(again.loadInt("hi", 0), hi);
  EXPECT_EQ(again.loadString("text", ""), "tab\there \"quoted\" \xc3\xa9");
}

TEST_F(SaveFileTest, BadEntriesAreSkippedAndTheRestLoads) {
  // big and small lie one step outside the 32-bit range of -2147483648 to 2147483647, while edge
  // sits exactly on the lower bound and must load. Seven of the ten entries are bad, which leaves
  // three.
  write(kSave, doc(R"("good":{"int":7},"big":{"int":2147483648},"small":{"int":-2147483649},)"
                   R"("fraction":{"int":1.5},"wrongtype":{"int":"7"},"notext":{"string":3},)"
                   R"("unknown":{"float":2.0},"bare":5,"edge":{"int":-2147483648},"name":{"string":"car0"})"));
  SaveFile save(kSave);
  EXPECT_EQ(save.loadInt("good", 0), 7);
  EXPECT_EQ(save.loadInt("edge", 0), std::numeric_limits<int>::min());
  EXPECT_EQ(save.loadString("name", ""), "car0");
  EXPECT_EQ(save.entries().size(), 3u);
  for (const char* key : {"big", "small", "fraction", "wrongtype", "notext", "unknown", "bare"}) {
    EXPECT_FALSE(save.hasKey(key)) << key;
    bool logged = false;
    // A line counts when it holds both the key in quotes and the full path. The quotes keep a
    // short key such as big from matching inside another word.
    for (const auto& line : warnings)
      logged = logged || (line.find(std::string("\"") + key + "\"") != std::string::npos &&
                          line.find(file(kSave)) != std::string::npos);
    EXPECT_TRUE(logged) << "no log line names the file and " << key;
  }
  EXPECT_EQ(warnings.size(), 7u);
  EXPECT_EQ(names(), std::vector<std::string>{kSave}) << "a readable file is not moved aside";
}

TEST_F(SaveFileTest, UnreadableFileIsMovedAsideAndOpensEmpty) {
  const std::vector<std::string> cases = {
      "{\"format\":\"dravolt-save\",\"entries\":{\"MoneyAmount\":{\"int\":12}",  // cut short
      "",
      "[1,2,3]",
      R"({"format":"dravolt-prefs","version":1,"entries":{}})",
      R"({"format":"dravolt-save","version":1,"entries":[]})",
      "\xff\xfe binary",
      // A number beyond any type makes the JSON library throw something other than a
      // parse error; it used to escape and end the game.
      R"({"format":"dravolt-save","version":1,"entries":{"MoneyAmount":{"int":308e308}}})",
  };
  for (const auto& bytes : cases) {
    SCOPED_TRACE(bytes);
    // Each case starts from a new folder, since the corrupt copy of the previous case would upset
    // the count of files.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    write("other.sf", doc(R"("x":{"int":1})"));
    write(kSave, bytes);
    warnings.clear();

    SaveFile save(kSave);
    EXPECT_TRUE(save.entries().empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file(kSave)), std::string::npos);

    // names() is sorted and '.' comes before 'o', so files[0] is the corrupt copy and other.sf is
    // second.
    auto files = names();
    ASSERT_EQ(files.size(), 2u);  // the corrupt copy and the untouched other file
    EXPECT_EQ(files[0].rfind(std::string(kSave) + ".corrupt-", 0), 0u) << files[0];
    // For .dted.sf this is 8 + 9 + 16 = 33 characters: the name, ".corrupt-" and a stamp of eight
    // date digits, T, six time digits and Z.
    EXPECT_EQ(files[0].size(), std::string(kSave).size() + 9 + 16) << "stamp like 20261223T101500Z";
    EXPECT_EQ(files[0].back(), 'Z');
    EXPECT_NE(warnings[0].find(files[0]), std::string::npos) << "log names the moved copy";
    EXPECT_EQ(read(files[0]), bytes) << "the corrupt copy keeps every byte";
    EXPECT_EQ(SaveFile::fileLoadInt("other.sf", "x", 0), 1);

    save.saveInt("MoneyAmount", 5);
    ASSERT_TRUE(save.sync());
    EXPECT_EQ(SaveFile(kSave).loadInt("MoneyAmount", 0), 5);
    // The new save goes to the original name and must not touch the copy.
    EXPECT_EQ(read(files[0]), bytes);
  }
}

// Opening each view moves the garbage aside, and the stamp has steps of one second, so two moves
// can ask for the same name. Neither copy may overwrite the other.
TEST_F(SaveFileTest, SecondCorruptionOnTheSameSecondKeepsBothCopies) {
  write(kSave, "garbage one");
  SaveFile first(kSave);
  write(kSave, "garbage two");
  SaveFile second(kSave);
  auto files = names();
  ASSERT_EQ(files.size(), 2u);
  std::vector<std::string> contents = {read(files[0]), read(files[1])};
  // Which copy gets which name is left open, so the contents are sorted before comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage one", "garbage two"}));
}

TEST_F(SaveFileTest, FileLevelOperations) {
  EXPECT_FALSE(SaveFile::fileExists(kSave));
  EXPECT_FALSE(SaveFile::fileKeyExists(kSave, "haidha"));
  EXPECT_EQ(SaveFile::fileLoadInt("rankmaxtime", "haidha", 0), 0);
  EXPECT_TRUE(SaveFile::fileReadBytes(kSave).empty());

  {
    SaveFile save(kSave);
    save.saveInt("MoneyAmount", 40);
    ASSERT_TRUE(save.sync());
  }
  ASSERT_TRUE(SaveFile::fileSaveString(kSave, "haidha", "player-1"));
  EXPECT_TRUE(SaveFile::fileExists(kSave));
  EXPECT_TRUE(SaveFile::fileKeyExists(kSave, "haidha"));
  EXPECT_EQ(SaveFile::fileLoadInt(kSave, "MoneyAmount", 0), 40) << "fileSaveString keeps the other entries";
  EXPECT_EQ(SaveFile::fileLoadInt(kSave, "haidha", -1), -1) << "a string read as int gives the default";

  // The cloud copy: bytes out, bytes back in over a different file, and a view sees exactly them.
  auto bytes = SaveFile::fileReadBytes(kSave);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), read(kSave));
  {
    // This view loads MoneyAmount 40 and haidha, then changes the first and adds level1:5. Writing
    // the saved bytes must undo both, as it replaces the file and merges nothing.
    SaveFile other(kSave);
    other.saveInt("MoneyAmount", 1);
    other.saveInt("level1:5", 1);
    ASSERT_TRUE(other.sync());
  }
  ASSERT_TRUE(SaveFile::fileWriteBytes(kSave, bytes));
  EXPECT_EQ(SaveFile::fileReadBytes(kSave), bytes);
  SaveFile restored(kSave);
  EXPECT_EQ(restored.entries(), (StoreEntries{{"MoneyAmount", StoreEntry(40)}, {"haidha", StoreEntry(std::string("player-1"))}}));

  // Absolute paths work too, and file-level reads of an unreadable file move nothing.
  write("broken.sf", "not json");
  // Constructing a SaveFile on this text would rename the file; these calls report no key or the
  // default and leave it in place.
  EXPECT_FALSE(SaveFile::fileKeyExists(file("broken.sf"), "x"));
  EXPECT_EQ(SaveFile::fileLoadInt(file("broken.sf"), "x", 9), 9);
  EXPECT_EQ(read("broken.sf"), "not json");
}

}  // namespace
}  // namespace dv::test
