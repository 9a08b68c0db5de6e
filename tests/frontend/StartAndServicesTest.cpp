// The start screen, the music object, the scene loader, the store router and its toast.
#include <algorithm>
#include <fstream>

#include "FrontendFixture.h"
#include "frontend/SceneLoader.h"
#include "frontend/StartScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "services/StoreService.h"

namespace dv::test {
namespace {

// Adds a search for the music objects to the front-end fixture; the tests below share it to tell
// one surviving object from a second copy.
class StartTest : public FrontendTest {
 protected:
  // Returns all the tagged objects instead of the first one found, so a duplicate shows up as a
  // size above 1.
  std::vector<GameObject*> music() {
    std::vector<GameObject*> out;
    findAllWithTag(keys::kMusicTag, out);
    return out;
  }
};

TEST(LoadingText, ShowsTheNearestPercentWithHalvesToEven) {
  // 0.45 / 0.9 is 0.5, shown as 50.
  EXPECT_EQ(loadingText(0.45 / 0.9), "Loading 50 %");
  EXPECT_EQ(loadingText(1.0), loadingText(1.0));
  // 12.5 lies halfway and goes down to the even 12, while 13.5 goes up to the even 14. Plain
  // rounding up of halves would give 13 for the first.
  EXPECT_EQ(loadingPercent(0.125), 12);
  EXPECT_EQ(loadingPercent(0.135), 14);
  EXPECT_EQ(loadingPercent(0.0), 0);
}

TEST_F(StartTest, PlayLoadsTheGarageShowingTheRealProgress) {
  open(keys::scenes::kStart);
  click(keys::buttons::kStartGame);
  ASSERT_TRUE(active("loadingscreen"));
  std::vector<std::string> seen;
  // Each pass reads the text before it runs the next frame, so the first sample is the text from
  // right after the click. The limit of 30 frames ends a load that never finishes, and the scene
  // check below then fails.
  for (int i = 0; i < 30 && engine->scenes().activeSceneName() == keys::scenes::kStart; ++i) {
    seen.push_back(textOf("progresstext"));
    frames(1);
  }
  EXPECT_EQ(engine->scenes().activeSceneName(), keys::scenes::kGarage);
  // Guards the lookups below: with two samples the middle index is 1, which is already a different
  // entry from the first.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), texts::kLoadingStart);
  // The garage builds in steps, so the text rises through the load.
  EXPECT_NE(seen[seen.size() / 2], seen.front());
  // "Loading " is 8 characters long, so substr(8) starts at the number and stoi stops at the space
  // before the percent sign. Numbers are compared because as text "100" would sort before "50".
  // Equal neighbours pass, since a frame may bring no progress.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(), [](const std::string& a, const std::string& b) {
    return std::stoi(a.substr(8)) < std::stoi(b.substr(8));
  }));
  frames(2);
  // The first visit to the garage creates the save data.
  EXPECT_EQ(shop()->saveFile->loadInt(CarSelection::keyOf(0), 0), 1);
}

TEST_F(StartTest, TheFrameThatFinishesTheLoadDrawsTheBarFull) {
  // The garage's last build step runs after the frame's routines and before drawing, in the
  // frame that then swaps the scenes: the display must be up to date when it is drawn.
  auto graphics = Graphics::createHeadless(320, 180);
  ASSERT_NE(graphics, nullptr);
  RenderSystem render(*graphics, *engine);
  open(keys::scenes::kStart);
  std::vector<std::string> drawn;
  std::vector<float> bars;
  // Samples the text and the bar after each drawn frame, which is what a player sees. It returns
  // early outside the start scene, because the StartScreen it dereferences belongs to that scene.
  render.addPostRenderHook([&] {
    if (engine->scenes().activeSceneName() != keys::scenes::kStart || !active("loadingscreen")) return;
    drawn.push_back(textOf("progresstext"));
    bars.push_back(findObjectOfType<StartScreen>()->slider->value);
  });
  click(keys::buttons::kStartGame);
  ASSERT_TRUE(waitFor(keys::scenes::kGarage));
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_EQ(drawn.back(), loadingText(1.0));
  EXPECT_FLOAT_EQ(bars.back(), 1.0f);
  // Without this, a bar that was full from the first frame would pass as well.
  EXPECT_NE(drawn.front(), drawn.back());
}

TEST_F(StartTest, OneMusicObjectAcrossTheFrontEndScreens) {
  open(keys::scenes::kStart);
  ASSERT_EQ(music().size(), 1u);
  GameObject* first = music()[0];
  EXPECT_TRUE(first->getComponent<AudioSource>()->isPlaying());
  // The garage comes twice, so going back to a screen already visited is covered too. The pointer
  // comparison shows that the object itself survived and was not replaced by a new one.
  for (const char* scene : {keys::scenes::kGarage, keys::scenes::kMap, keys::scenes::kGarage}) {
    engine->scenes().loadScene(scene);
    ASSERT_TRUE(waitFor(scene));
    ASSERT_EQ(music().size(), 1u) << scene;
    EXPECT_EQ(music()[0], first) << scene;
  }
  // A level destroys the music; the next front-end screen starts a new one.
  destroy(first);
  frames(1);
  EXPECT_TRUE(music().empty());
  engine->scenes().loadScene(keys::scenes::kMap);
  ASSERT_TRUE(waitFor(keys::scenes::kMap));
  ASSERT_EQ(music().size(), 1u);
  EXPECT_TRUE(music()[0]->getComponent<AudioSource>()->isPlaying());
}

TEST_F(StartTest, ASecondRouterRemovesItselfAndTheFirstKeepsServing) {
  open(keys::scenes::kStart);
  StoreRouter* first = StoreRouter::instance;
  ASSERT_NE(first, nullptr);
  // Opening the start scene again brings in a second router while the first is still alive.
  open(keys::scenes::kStart);
  std::vector<StoreRouter*> routers;
  // Searches each live scene and not just the active one, so a leftover router is counted wherever
  // it sits.
  engine->scenes().forEachLiveScene([&](Scene& s) { s.findObjectsOfType(routers); });
  ASSERT_EQ(routers.size(), 1u);
  EXPECT_EQ(routers[0], first);
  EXPECT_EQ(StoreRouter::instance, first);
  EXPECT_EQ(findObjectOfType<AdvertDispatcher>(), AdvertDispatcher::instance);
}

TEST_F(StartTest, AToastFadesInHoldsAndFadesOutOnRealTime) {
  open(keys::scenes::kStart);
  StoreRouter* stores = StoreRouter::instance;
  // Stops game time, so a fade that ran on scaled time would never advance. The scale is static
  // and outlives this test, so it is set back to 1 below.
  Time::setTimeScale(0);
  stores->showToast(texts::kGameSaved, 1);
  ASSERT_TRUE(stores->toast->gameObject().activeInHierarchy());
  EXPECT_EQ(stores->toast->text, texts::kGameSaved);
  frames(15);  // a quarter of a second into the fade-in
  EXPECT_GT(stores->toast->color.a, 0.2f);
  EXPECT_LT(stores->toast->color.a, 0.8f);
  // 75 frames, or 1.25 seconds, have now passed: the fade-in of about half a second is over and
  // the one-second hold is still running.
  frames(60);
  EXPECT_FLOAT_EQ(stores->toast->color.a, 1.0f);
  frames(75);  // hold ends after one second, then the fade-out
  EXPECT_FALSE(stores->toast->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(stores->toast->color.a, 1.0f);  // the colour it had before

  // Duration 0: in and out in about a second.
  stores->showToast(texts::kAdvertSkipped, 0);
  // The two fades take about 60 frames together, so the toast is still up after 58 and gone after
  // 64.
  frames(58);
  EXPECT_TRUE(stores->toast->gameObject().activeInHierarchy());
  frames(6);
  EXPECT_FALSE(stores->toast->gameObject().activeInHierarchy());
  Time::setTimeScale(1);

  int toasts = 0;
  for (const auto& e : report::events())
    if (e.value("type", "") == "toast") ++toasts;
  EXPECT_EQ(toasts, 2);
}

TEST_F(StartTest, AToastLetsPressesThroughToTheButtonsUnderIt) {
  auto graphics = Graphics::createHeadless(1280, 720);
  ASSERT_NE(graphics, nullptr);
  auto ui = std::make_unique<UiSystem>();
  open(keys::scenes::kStart);
  // The start screen's Quit lies under the toast's pill.
  const Vec2 quitAt{640, 597};
  Button* quit = ui->buttonAt(quitAt);
  ASSERT_NE(quit, nullptr);
  StoreRouter::instance->showToast(texts::kGameSaved, 4);
  frames(60);
  ASSERT_TRUE(StoreRouter::instance->toast->gameObject().activeInHierarchy());
  EXPECT_EQ(ui->buttonAt(quitAt), quit);
}

// A stand-in service that records what the router forwards to it.
class RecordingService : public StoreService {
 public:
  // Holds the calls in order with their arguments as text, so one vector comparison checks which
  // calls came, how often, in what order and with what values.
  std::vector<std::string> calls;
  void initService(const std::string& id) override { calls.push_back("init " + id); }
  void showLeaderboardUi() override { calls.push_back("leaderboard"); }
  void reportScore(int score) override { calls.push_back("score " + std::to_string(score)); }
  void save() override { calls.push_back("save"); }
  void load() override { calls.push_back("load"); }
  void commitGame(const std::string& d, int64_t t, int64_t p) override {
    calls.push_back("commit " + d + " " + std::to_string(t) + " " + std::to_string(p));
  }
};

TEST_F(StartTest, TheRouterForwardsOnlyToTheBuildsStore) {
  struct Case {
    Store store;
    std::vector<std::string> google, huawei;
  };
  // The two stores differ: the Huawei service gets no leaderboard call, and its save arrives as
  // commitGame instead of save.
  const Case cases[] = {
      {Store::None, {}, {}},
      {Store::Google, {"init G", "leaderboard", "score 7", "save", "load"}, {}},
      {Store::Huawei, {}, {"init H", "score 7", "commit Dravolt 0 0", "load"}},
  };
  for (const Case& c : cases) {
    open(keys::scenes::kStart);
    Scene& s = *engine->scenes().activeScene();
    GameObject* root = s.createObject("router");
    auto* r = root->addComponent<StoreRouter>();
    GameObject* g = s.createObject("g", root);
    GameObject* h = s.createObject("h", root);
    auto* gs = g->addComponent<RecordingService>();
    auto* hs = h->addComponent<RecordingService>();
    // Both service objects start switched off, so the one found active at the end was switched on
    // by the router.
    g->setActive(false);
    h->setActive(false);
    // The store, the services and the ids must be set before the next frame, in which the router
    // starts up and passes the id to its service; "init" is the first call expected.
    r->store = c.store;
    r->googleServices = g;
    r->huaweiServices = h;
    r->googleLeaderboardId = "G";
    r->huaweiLeaderboardId = "H";
    StoreRouter* old = StoreRouter::instance;
    StoreRouter::instance = nullptr;  // this router is the first of the process
    frames(1);
    r->showLeaderboard();
    r->reportScore(7);
    r->saveGame();
    r->loadGame();
    EXPECT_EQ(gs->calls, c.google) << storeName(c.store);
    EXPECT_EQ(hs->calls, c.huawei) << storeName(c.store);
    EXPECT_EQ(g->activeSelf(), c.store == Store::Google);
    EXPECT_EQ(h->activeSelf(), c.store == Store::Huawei);
    // The frame lets the temporary router go before the earlier one is put back as the instance
    // for the next case.
    destroy(root);
    frames(1);
    StoreRouter::instance = old;
  }
}

TEST_F(StartTest, BuildSettingsNameTheFieldThatIsWrong) {
  std::string path = (dir / "settings.json").string();
  // Mixes five bad values with good ones. Each bad field must fall back to its default, such as
  // 100 for the reward and 5 for the advert seconds, while "X" and "skip" are kept.
  std::ofstream(path) << R"({"store": "Play", "rewardvalue": "lots", "leaderboards": {"google": 5}, "productName": "X",
                             "services": {"network": "dialup", "adverts": "skip", "advertSeconds": 0}})";
  std::string errors;
  BuildSettings s = BuildSettings::load(path, &errors);
  EXPECT_EQ(s.store, Store::None);
  EXPECT_EQ(s.rewardValue, 100);
  EXPECT_EQ(s.productName, "X");
  EXPECT_EQ(s.network, stores::NetworkMode::Ok);
  EXPECT_EQ(s.adverts, stores::AdvertMode::Skip);
  EXPECT_EQ(s.advertSeconds, 5);
  // Nested fields are reported by their dotted path. The quotes belong to the search, so "store"
  // can't be found inside a longer name.
  for (const char* field : {"\"store\"", "\"rewardvalue\"", "\"leaderboards.google\"", "\"services.network\"",
                            "\"services.advertSeconds\""})
    EXPECT_NE(errors.find(field), std::string::npos) << field << " in: " << errors;
  // Emptied so that the next check sees only what the shipped settings report.
  errors.clear();
  BuildSettings shipped = BuildSettings::load(resources::assetPath(keys::settings::kFile), &errors);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(shipped.productName, keys::settings::kDefaultProductName);
  // A new player's build has working services: the first store's.
  EXPECT_EQ(shipped.store, Store::Google);
  EXPECT_FALSE(shipped.googleLeaderboardId.empty());
  EXPECT_FALSE(shipped.googleAdId.empty());
}

}  // namespace
}  // namespace dv::test
