/*
 * Checks that the default data folder is taken from XDG_DATA_HOME first and HOME second, and that
 * relative names land in the folder set by the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/storage/DataDir.h"
#include "StorageFixture.h"

namespace dv::test {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old value is copied because the pointer from getenv may not survive a later setenv. An
    // empty old_ means the variable was unset, which differs from being set to an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Held as a bare pointer, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

using DataDirTest = StorageTest;

TEST_F(DataDirTest, DefaultFollowsXdgThenHome) {
  {
    EnvVar xdg("XDG_DATA_HOME", "/srv/xdg");
    EnvVar home("HOME", "/home/player");
    EXPECT_EQ(storage::defaultDataDir(), "/srv/xdg/dravolt");
  }
  {
    // An empty XDG_DATA_HOME counts as unset, so HOME decides.
    EnvVar xdg("XDG_DATA_HOME", "");
    EnvVar home("HOME", "/home/player");
    EXPECT_EQ(storage::defaultDataDir(), "/home/player/.local/share/dravolt");
  }
  {
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", "/home/player");
    EXPECT_EQ(storage::defaultDataDir(), "/home/player/.local/share/dravolt");
  }
}

TEST_F(DataDirTest, PathsResolveInTheDataFolder) {
  EXPECT_EQ(storage::dataDir(), dir.string());
  EXPECT_EQ(storage::dataPath(".dted.sf"), (dir / ".dted.sf").string());
  EXPECT_EQ(storage::resolvePath("rankmaxtime"), (dir / "rankmaxtime").string());
  EXPECT_EQ(storage::resolvePath("/elsewhere/file.sf"), "/elsewhere/file.sf");
}

}  // namespace
}  // namespace dv::test
