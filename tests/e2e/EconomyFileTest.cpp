// A broken economy file stops the game at start-up, naming the file and the field.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "RunBinary.h"

namespace dv::test {
namespace {

TEST(EconomyFile, ABrokenFileExitsWithThreeNamingTheFileAndField) {
  TempDir dir;
  fs::copy(DRAVOLT_SOURCE_ASSETS, dir.file("assets"), fs::copy_options::recursive);
  std::ifstream in(dir.file("assets/economy.json"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // The Tank's second level is made a text.
  size_t at = text.find("[50, 70, 150]");
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, 13, "[50, \"lots\", 150]");
  dir.write("assets/economy.json", text);
  RunResult r = runDravolt({"--headless", "--store", "none", "--seconds", "1", "--assets", dir.file("assets"), "--data-dir", dir.file("data")});
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_NE(r.output.find("economy.json"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\"upgrades.Tank.fuel[1]\""), std::string::npos) << r.output;
}

}  // namespace
}  // namespace dv::test
