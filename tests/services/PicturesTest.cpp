// Saving the frame into the pictures folder: where that folder is, how a title becomes a
// file name that stays inside it, and the save itself with its toast, through the camera's
// call and through F12.
#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

#include "EnvironmentGuard.h"
#include "frontend/FrontendFixture.h"
#include "platform/core/LocalClock.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Pictures.h"
#include "services/Screenshots.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

class PicturesFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dravolt-pictures-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern;
    env.set("HOME", home.string());
    env.unset("XDG_PICTURES_DIR");
    env.unset("XDG_CONFIG_HOME");
  }
  void TearDown() override { fs::remove_all(home); }
  void userDirs(const std::string& text) {
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs") << text;
  }
  fs::path home;
  EnvironmentGuard env;
};

TEST_F(PicturesFolderTest, ComesFromTheEnvironmentThenTheUserDirsFileThenTheHomeFolder) {
  EXPECT_EQ(Pictures::folder(), home.string() + "/Pictures");
  userDirs("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(Pictures::folder(), home.string() + "/Bilder");
  env.set("XDG_PICTURES_DIR", "$HOME/Shots");
  EXPECT_EQ(Pictures::folder(), home.string() + "/Shots");
  env.set("XDG_PICTURES_DIR", "/srv/pictures");
  EXPECT_EQ(Pictures::folder(), "/srv/pictures");
}

TEST_F(PicturesFolderTest, ARelativeUserDirsEntryIsIgnored) {
  userDirs("XDG_PICTURES_DIR=\"Pictures\"\n");
  EXPECT_EQ(Pictures::folder(), home.string() + "/Pictures");
}

TEST(PictureFileName, NoTitleLeavesThePicturesFolder) {
  struct Case {
    std::string title;
    std::string name;
  };
  const std::string fallback = "Dravolt-20261224-090000";
  const Case cases[] = {
      {"Level1.3", "Level1.3"},
      {"My best run", "My best run"},
      {"../../x", "x"},
      {"a/../../b", "a_._._b"},
      {"..", fallback},
      {".hidden", "hidden"},
      {"", fallback},
      {"\x01\n\t", fallback},
      {"tab\there", "tabhere"},
      {"C:\\Windows\\x", "C:_Windows_x"},
      {std::string(300, 'z'), std::string(Pictures::kMaxNameBytes, 'z')},
  };
  for (const Case& c : cases) {
    std::string name = Pictures::safeFileName(c.title, "20261224-090000");
    EXPECT_EQ(name, c.name) << c.title;
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.find(".."), std::string::npos);
    EXPECT_NE(name.front(), '.');
  }
  // A cut never splits a character: 60 two-byte letters cut at 100 bytes keep 50 of them.
  std::string umlauts;
  for (int i = 0; i < 60; ++i) umlauts += "\xc3\xa4";
  EXPECT_EQ(Pictures::safeFileName(umlauts, "x").size(), 100u);
  EXPECT_EQ(Pictures::safeFileName("a" + umlauts, "x").size(), 99u);
}

// A headless garage that draws (so there is a frame to save) with the pictures folder in
// the test's data folder.
class ScreenshotTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    pictures = dir / "pictures";
    env.set("XDG_PICTURES_DIR", pictures.string());
    graphics = Graphics::createHeadless(320, 180);
    ASSERT_NE(graphics, nullptr);
    render = std::make_unique<RenderSystem>(*graphics, *engine);
    render->setEnabled(false);  // as in a headless run: only frames asked for are drawn
    open(keys::scenes::kStart);
  }
  void TearDown() override {
    engine->scenes().unloadAll();
    render.reset();
    graphics.reset();
    FrontendTest::TearDown();
  }
  std::vector<fs::path> saved() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.path().extension() == ".png") out.push_back(e.path());
    return out;
  }
  static int toasts(const std::string& text) {
    int n = 0;
    for (const auto& e : report::events())
      if (e.value("type", "") == "toast" && e.value("text", "") == text && e.value("seconds", 0.0) == 2.0)
        n += e.value("count", 1);  // repeats of one toast are counted on its event
    return n;
  }
  fs::path pictures;
  EnvironmentGuard env;
  std::unique_ptr<Graphics> graphics;
  std::unique_ptr<RenderSystem> render;
};

TEST_F(ScreenshotTest, TwoSavesWithOneTitleWriteOneFileAndToastTwice) {
  Screenshots::get().saveScreenshot("Level1.3");
  frames(1);
  Screenshots::get().saveScreenshot("Level1.3");
  frames(1);
  const fs::path file = pictures / "Dravolt" / "Level1.3.png";
  EXPECT_EQ(saved(), std::vector<fs::path>{file});
  EXPECT_EQ(Screenshots::get().fullPath, file.string());
  EXPECT_EQ(toasts(texts::kImageSaved), 2);
  // The picture is the frame: the start screen's size, not blank.
  SDL_Surface* png = IMG_Load(file.string().c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 320);
  EXPECT_EQ(png->h, 180);
  SDL_FreeSurface(png);
  // Saving drew a frame without leaving a headless run drawing every frame.
  EXPECT_FALSE(render->enabled());
}

TEST_F(ScreenshotTest, AHostileTitleStaysInsideTheFolder) {
  Screenshots::get().saveScreenshot("../../x");
  frames(1);
  EXPECT_EQ(saved(), std::vector<fs::path>{pictures / "Dravolt" / "x.png"});
}

TEST_F(ScreenshotTest, F12SavesTheFrameUnderATimeStamp) {
  LocalClock::setStart(*parseRoundTrip("2026-12-24T09:00:00+01:00"));
  Screenshots::installHotkey();
  InputSystem input(true);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F12;
  input.handleEvent(e);
  frames(1);
  LocalClock::setStart(std::nullopt);
  InputSystem::setHotkey(SDLK_F12, nullptr);
  EXPECT_EQ(saved(), std::vector<fs::path>{pictures / "Dravolt" / "Dravolt-20261224-090000.png"});
}

TEST_F(ScreenshotTest, AFolderThatCannotBeWrittenIsARefusedPermission) {
  // The pictures "folder" is a file: nothing can be made under it.
  std::ofstream(pictures.string()) << "not a folder";
  std::vector<std::string> lines;
  log::setListener([&](log::Level, std::string_view text) { lines.emplace_back(text); });
  Screenshots::get().saveScreenshot("run");
  frames(1);
  log::setListener(nullptr);
  EXPECT_TRUE(saved().empty());
  EXPECT_EQ(toasts(texts::kImageSaved), 0);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("permission refused") != std::string::npos; }));
}

}  // namespace
}  // namespace dv::test
