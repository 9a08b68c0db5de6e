// Every service screen drawn at 1280 x 720 over a stand-in game frame; each frame is saved as
// a PNG in the build folder's "service-screens" folder to be looked at, and the checks read
// what covers what.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>

#include "ServicesFixture.h"
#include "platform/render/Graphics.h"
#include "platform/services/AdvertScreen.h"
#include "platform/services/ArchiveListScreen.h"
#include "platform/services/LeaderboardScreen.h"
#include "platform/services/ReviewScreen.h"
#include "platform/services/SavedGameChooser.h"
#include "platform/services/ScreenText.h"
#include "platform/services/ServiceNames.h"
#include "platform/services/SignInPrompt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace dv::test {
namespace {

using namespace stores;

struct Pixel {
  int r, g, b;
};

class ScreenshotTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    graphics = Graphics::createHeadless(1280, 720);
    ASSERT_NE(graphics, nullptr);
    out = std::filesystem::path(DRAVOLT_BUILD_DIR) / "service-screens";
    std::filesystem::create_directories(out);
    // The game under the screens: a bright red panel over the whole window.
    GameObject* game = activeScene().createObject("game");
    game->addComponent<Canvas>()->sortingOrder = 0;
    game->addComponent<RectTransform>()->stretch();
    GameObject* fill = activeScene().createObject("fill", game);
    fill->addComponent<RectTransform>()->stretch();
    fill->addComponent<Image>()->color = {0.9f, 0.1f, 0.1f, 1};
  }
  void TearDown() override {
    graphics.reset();
    ServicesTest::TearDown();
  }
  /// Draws the interface and saves it as NAME.png; returns the pixel at (x, y) from the top left.
  Pixel shoot(const std::string& name, int x, int y) {
    frame();
    graphics->clear(Color{0, 0, 0, 1});
    ui->draw(*graphics);
    graphics->present();
    EXPECT_TRUE(graphics->savePng((out / (name + ".png")).string()));
    SDL_Surface* s = graphics->frameSurface();
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  /// A striped PNG picture, as a game's cover or sponsor art.
  std::string picture(const std::string& name, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 320, 220, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 8; ++i) {
      SDL_Rect band{0, i * 28, 320, 28};
      SDL_FillRect(s, &band, SDL_MapRGBA(s->format, static_cast<Uint8>(std::max(0, r - i * 12)), static_cast<Uint8>(std::max(0, g - i * 10)), b, 255));
    }
    SDL_Rect sun{200, 40, 70, 70};
    SDL_FillRect(s, &sun, SDL_MapRGBA(s->format, 255, 230, 120, 255));
    std::string path = (dir / (name + ".png")).string();
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
  }
  /// The screen's buttons can all be reached by keyboard and gamepad focus.
  void expectFocusable(std::initializer_list<std::string> buttonNames) {
    std::vector<std::string> focusable;
    for (Button* b : ui->focusableButtons()) focusable.push_back(b->gameObject().name);
    for (const std::string& n : buttonNames)
      EXPECT_NE(std::find(focusable.begin(), focusable.end(), n), focusable.end()) << n;
  }
  /// Darkened by a backdrop, not hidden: red still shows, dimmed.
  static void expectDimmed(Pixel p) {
    EXPECT_GT(p.r, 30);
    EXPECT_LT(p.r, 120);
  }

  std::unique_ptr<Graphics> graphics;
  std::filesystem::path out;
};

TEST_F(ScreenshotTest, SignInPrompt) {
  SignInPrompt::open("Play Games", "Ada", {}, {});
  expectDimmed(shoot("sign-in", 10, 10));
  expectFocusable({names::kSignInAccept, names::kSignInRefuse, names::kSignInName});
  // The card is the panel's light colour at the centre line, left of the field.
  Pixel card = shoot("sign-in", 380, 250);
  EXPECT_GT(card.g, 200);
}

TEST_F(ScreenshotTest, Leaderboard) {
  std::vector<LeaderboardRow> rows;
  for (int i = 0; i < 14; ++i) rows.push_back({i + 1, "p" + std::to_string(i), "Player " + std::to_string(i + 1), 5000 - i * 170});
  rows[3].playerId = "me";
  rows[3].name = "Ada";
  LeaderboardScreen::open("Leaderboard", rows, "me", {}, {});
  expectDimmed(shoot("leaderboard", 5, 715));
  expectFocusable({names::kLeaderboardClose, names::kLeaderboardNext, names::kLeaderboardPrevious});
}

TEST_F(ScreenshotTest, SavedGameChooser) {
  std::vector<SavedGameRecord> games;
  for (int i = 0; i < 7; ++i) {
    SavedGameRecord g;
    g.name = "Game" + std::to_string(i);
    g.description = "Saved game at 2026-12-2" + std::to_string(i) + " 18:0" + std::to_string(i);
    g.playedTimeMs = 30 * 60 * 1000;
    g.modifiedMs = 1798000000000 + i * 3600000;
    g.sequence = static_cast<uint64_t>(i);
    g.coverPath = picture("cover" + std::to_string(i), 200, static_cast<Uint8>(150 + i * 10), 90);
    games.push_back(g);
  }
  auto* chooser = SavedGameChooser::open(names::kSavedGameTitle, games, 5, {}, {});
  EXPECT_EQ(chooser->listed().size(), 5u);
  EXPECT_EQ(chooser->listed().front().name, "Game6");
  expectDimmed(shoot("saved-games", 10, 10));
  expectFocusable({names::row(names::kSavedGameRow, 0), names::row(names::kSavedGameRow, 4), names::kSavedGameCancel});
}

TEST_F(ScreenshotTest, ArchiveList) {
  std::vector<ArchiveRecord> archives;
  for (int i = 0; i < 8; ++i) {
    ArchiveRecord a{std::to_string(i), "Archive " + std::to_string(i + 1), 0, 0, 1798000000000 + i * 60000, static_cast<uint64_t>(i), "", "png"};
    if (i % 2 == 0) a.coverPath = picture("archive" + std::to_string(i), 90, 160, 220);
    archives.push_back(a);
  }
  ArchiveListScreen::open(archives, {"", true, true, 100}, {}, {}, {});
  expectDimmed(shoot("archives", 10, 10));
  expectFocusable({names::kArchiveAdd, names::kArchiveClose, names::row(names::kArchiveRow, 0), names::row(names::kArchiveDeleteRow, 4)});
}

TEST_F(ScreenshotTest, Review) {
  auto* review = ReviewScreen::open("the game", {}, {});
  review->setStars(4);
  expectDimmed(shoot("review", 10, 10));
  expectFocusable({names::kReviewSubmit, names::kReviewNotNow, "reviewstar1", "reviewstar5"});
}

TEST_F(ScreenshotTest, AdvertCoversTheWholeWindowAboveTheOtherScreens) {
  LeaderboardScreen::open("Leaderboard", {}, "", {}, {});
  AdvertCard card;
  card.picture = Sprite::load(picture("sponsor", 60, 140, 230));
  AdvertScreen::open(card, {5, true, -1}, {}, {});
  run(2);
  for (auto [x, y] : {std::pair{2, 2}, {1277, 2}, {2, 717}, {1277, 717}}) {
    Pixel p = shoot("advert", x, y);
    EXPECT_LT(p.r, 30) << x << "," << y;  // neither the game nor the leaderboard shows through
  }
  expectFocusable({names::kAdvertClose});
  EXPECT_EQ(ui->focusableButtons().size(), 1u);  // the screens under it are out of reach
}

}  // namespace
}  // namespace dv::test
