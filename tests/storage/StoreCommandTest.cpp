/*
 * Runs the store command in-process against real files in the data folder and checks its exit
 * code, output and error text. Each call names a store, save or prefs, and a list of arguments.
 * The command works on the file on disk, so a test must sync or flush its own changes first, and
 * open or reload again to see the command's. Code 0 means done, 1 a missing entry or a file that
 * could not be read or written, and 2 a wrong call.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/storage/SaveFile.h"
#include "platform/storage/StoreCommand.h"
#include "StorageFixture.h"

namespace dv::test {
namespace {

struct CommandResult {
  int code;
  std::string out, err;
};

// Both streams are captured as strings, and the save file name is the same one the tests open
// directly.
CommandResult run(const std::string& store, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = runStoreCommand(store, ".dted.sf", args, out, err);
  return {code, out.str(), err.str()};
}

using StoreCommandTest = StorageTest;

TEST_F(StoreCommandTest, EditsTheSaveFileOnDisk) {
  {
    SaveFile save(".dted.sf");
    save.saveInt("MoneyAmount", 120);
    save.saveString("carname", "car1");
    ASSERT_TRUE(save.sync());
  }
  EXPECT_EQ(run("save", {"list"}).out, "MoneyAmount\tint\t120\ncarname\tstring\tcar1\n");
  EXPECT_EQ(run("save", {"set", "level1:2", "int", "1"}).code, 0);
  EXPECT_EQ(run("save", {"set", "carname", "string", "car 2\twith tab"}).code, 0);
  EXPECT_EQ(run("save", {"unset", "MoneyAmount"}).code, 0);

  SaveFile after(".dted.sf");
  EXPECT_EQ(after.entries(), (StoreEntries{{"carname", StoreEntry(std::string("car 2\twith tab"))},
                                           {"level1:2", StoreEntry(1)}}));
  // list puts each entry on a line with tabs between the fields, so a tab inside a value is
  // printed as a backslash and t; get prints the raw value.
  EXPECT_EQ(run("save", {"list"}).out, "carname\tstring\tcar 2\\twith tab\nlevel1:2\tint\t1\n");
  EXPECT_EQ(run("save", {"get", "carname"}).out, "car 2\twith tab\n");
  EXPECT_EQ(names(), std::vector<std::string>{".dted.sf"});
}

TEST_F(StoreCommandTest, EditsThePreferences) {
  PreferenceStore::instance().setInt("lastlevel", 7);
  ASSERT_TRUE(PreferenceStore::instance().flush());
  PreferenceStore::instance().setInt("unflushed", 1);  // the command reads the file, not this

  EXPECT_EQ(run("prefs", {"list"}).out, "lastlevel\tint\t7\n");
  EXPECT_EQ(run("prefs", {"set", "wasopened", "int", "1"}).code, 0);
  // Reload drops the unflushed entry and brings in what the command wrote; without it the store
  // would still answer from its old memory.
  PreferenceStore::instance().reload();
  EXPECT_TRUE(PreferenceStore::instance().getBool("wasopened", false));
  EXPECT_FALSE(SaveFile(".dted.sf").hasKey("wasopened")) << "prefs and save are separate files";
}

TEST_F(StoreCommandTest, ExitCodesAndMessages) {
  ASSERT_EQ(run("save", {"set", "MoneyAmount", "int", "-5"}).code, 0);
  struct Case {
    std::string store;
    std::vector<std::string> args;
    int code;
    std::string out;         // exact
    std::string errContains;  // empty: no error output
  };
  // The rows run in order on the same files. k becomes 2147483647 and then 12 from "+12", and the
  // rejected rows after that must leave 12 in place. MoneyAmount is missing from prefs because it
  // was set in save.
  const std::vector<Case> cases = {
      {"save", {"get", "MoneyAmount"}, 0, "-5\n", ""},
      {"save", {"get", "PlayTime"}, 1, "", "no entry PlayTime"},
      {"save", {"unset", "PlayTime"}, 1, "", "no entry PlayTime"},
      {"prefs", {"get", "MoneyAmount"}, 1, "", "no entry MoneyAmount"},
      {"save", {"set", "k", "int", "2147483647"}, 0, "", ""},
      {"save", {"set", "k", "int", "+12"}, 0, "", ""},
      {"save", {"set", "k", "int", "2147483648"}, 2, "", "\"2147483648\" is not a 32-bit integer"},
      {"save", {"set", "k", "int", "-2147483649"}, 2, "", "not a 32-bit integer"},
      {"save", {"set", "k", "int", "12abc"}, 2, "", "not a 32-bit integer"},
      {"save", {"set", "k", "int", ""}, 2, "", "not a 32-bit integer"},
      {"save", {"set", "k", "int", " 1"}, 2, "", "not a 32-bit integer"},
      {"save", {"set", "k", "bool", "1"}, 2, "", "unknown type \"bool\""},
      {"save", {"set", "k", "int"}, 2, "", "set takes 3 arguments"},
      {"save", {"get"}, 2, "", "get takes 1 argument"},
      {"save", {"list", "extra"}, 2, "", "list takes 0 arguments"},
      {"save", {"delete", "k"}, 2, "", "unknown command \"delete\""},
      {"save", {}, 2, "", "missing command"},
      {"cloud", {"list"}, 2, "", "unknown store \"cloud\""},
  };
  for (const auto& c : cases) {
    std::string label = c.store;
    for (const auto& a : c.args) label += " [" + a + "]";
    SCOPED_TRACE(label);
    CommandResult r = run(c.store, c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, c.out);
    if (c.errContains.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find(c.errContains), std::string::npos) << r.err;
      // The first newline is also the last character, so the message is one finished line.
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
    }
  }
  SaveFile after(".dted.sf");
  EXPECT_EQ(after.loadInt("k", 0), 12) << "rejected sets change nothing";
  EXPECT_EQ(after.loadInt("MoneyAmount", 0), -5);
}

TEST_F(StoreCommandTest, FailedWriteExitsNonZeroAndKeepsTheFile) {
  ASSERT_EQ(run("save", {"set", "MoneyAmount", "int", "1"}).code, 0);
  // With the rename failing, the command must return 1 and the stored value must stay 1, not
  // become 2.
  storage::setFailBeforeRename(true);
  CommandResult r = run("save", {"set", "MoneyAmount", "int", "2"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos);
  storage::setFailBeforeRename(false);
  EXPECT_EQ(run("save", {"get", "MoneyAmount"}).out, "1\n");
}

TEST_F(StoreCommandTest, AFileThatCannotBeReadIsNeitherListedAsEmptyNorReplaced) {
  std::filesystem::create_directory(dir / ".dted.sf");
  // A folder stands where the save belongs and a dangling link where the preferences belong.
  // Neither may pass for a missing file, which a set would simply create.
  std::filesystem::create_symlink(dir / "nowhere", dir / "prefs.json");
  for (const char* store : {"save", "prefs"}) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, std::vector<std::string>{"set", "MoneyAmount", "int", "5"}}) {
      CommandResult r = run(store, args);
      EXPECT_EQ(r.code, 1) << store << " " << args[0];
      EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
      EXPECT_TRUE(r.out.empty());
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / ".dted.sf"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "prefs.json"));
  // A write through the link would have created its target.
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
}

}  // namespace
}  // namespace dv::test
