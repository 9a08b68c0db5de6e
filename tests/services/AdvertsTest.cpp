// Rewarded adverts on both stores' advert networks: every purpose against every way an
// advert can end (watched, closed early, not loaded, failed to show), what each network does
// after a failure, the game stopped under the advert and the sponsor card's art.
#include <tuple>

#include "StoreFixture.h"
#include "frontend/UpgradeShop.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/services/HuaweiRewardAdClient.h"
#include "platform/services/RewardedAdClient.h"
#include "platform/services/ServiceNames.h"
#include "platform/storage/EntryFile.h"
#include "world/RunStats.h"
#include "run/CarController.h"
#include "run/PauseMenu.h"
#include "services/GoogleAdverts.h"
#include "services/HuaweiAdverts.h"

namespace dv::test {
namespace {

using stores::AdvertMode;
using stores::NetworkMode;
namespace names = stores::names;

// Plays rewarded adverts through the running app and reads the outcome from toasts, saved money,
// the active scene and the stopped or running game. Tests that change config do so before
// startWith() launches the app for one store; a later network change goes through the client. The
// usual path is to open a scene, wait for a loaded advert, set the purpose or press a button, and
// let the advert run out. advertEnds() runs longer than a whole advert, so the same wait fits each
// way it can end.
class AdvertTest : public StoreTest {
 protected:
  AdvertDispatcher* ads() { return AdvertDispatcher::live(); }
  // The casts are unchecked, so the running store decides which component is asked.
  bool advertLoaded() {
    if (router()->store == Store::Google) return static_cast<GoogleAdverts*>(ads()->googleAdverts)->client()->loaded();
    return static_cast<HuaweiAdverts*>(ads()->huaweiAdverts)->client()->isLoaded();
  }
  /// Waits for the network's next advert (or long enough for a load that fails).
  void waitForAdvert() { runUntil([&] { return advertLoaded(); }, 4); }
  /// Lets an advert end however it ends, and the skip check after it.
  void advertEnds() { run(config.advertSeconds + 1.5); }
  void openLevel(const std::string& level = "Level1.1") {
    engine->scenes().loadScene(level);
    ASSERT_TRUE(waitFor(level));
  }
  void openGarage() {
    engine->scenes().loadScene(keys::scenes::kGarage);
    ASSERT_TRUE(waitFor(keys::scenes::kGarage));
  }
  // Looked up on each call, because a scene load replaces the menu and a kept pointer would
  // dangle.
  PauseMenu* menu() { return findObjectOfType<PauseMenu>(); }
  CarController* car() { return findObjectOfType<CarController>(); }
};

// Every purpose against every outcome, on both networks.
class AdvertOutcomeTest : public AdvertTest, public ::testing::WithParamInterface<std::tuple<Store, AdvertMode>> {};

// One app start serves all the purposes in turn, so money and preferences carry over from block to
// block. That is why the money is read anew before an advert and compared as a difference.
TEST_P(AdvertOutcomeTest, EachPurposeGrantsWhatItsOutcomeAllows) {
  auto [store, mode] = GetParam();
  config.advert = mode;
  startWith(store);
  const bool watched = mode == AdvertMode::Watch;
  const bool failed = mode == AdvertMode::FailLoad || mode == AdvertMode::FailShow;
  // The toasts that follow one advert: none after a watched one.
  auto expectToasts = [&] {
    // Counts run from the last report::clear(), so each block clears the report just before its
    // advert starts.
    EXPECT_EQ(toasts(texts::kPoorInternet), failed ? 1 : 0);
    EXPECT_EQ(toasts(texts::kAdvertSkipped), mode == AdvertMode::Skip ? 1 : 0);
  };

  // A second chance from each failure menu: the run resumes only after a watched advert.
  struct Failure {
    // The string labels the trace and selects the fuel check; the menu itself is opened through
    // the member pointer.
    const char* role;
    void (PauseMenu::*open)();
  };
  for (Failure f : {Failure{"dead", &PauseMenu::flippedMenu}, Failure{"toslow", &PauseMenu::tooSlowMenu},
                    Failure{"feul", &PauseMenu::fuelMenu}}) {
    SCOPED_TRACE(f.role);
    openLevel();
    waitForAdvert();
    // Emptied so that a refill shows: a watched advert brings the fuel back to initialFuel, and
    // any other ending leaves it at 0.
    car()->fuelLeft = 0;
    (menu()->*f.open)();
    report::clear();
    click("adbutton");
    advertEnds();
    expectToasts();
    // A null role means that the menu has closed. After a skip or a failure it stays open with
    // game time still at 0.
    EXPECT_EQ(menu()->openRole() == nullptr, watched);
    EXPECT_FLOAT_EQ(Time::timeScale(), watched ? 1 : 0);
    if (std::string_view(f.role) == "feul") {
      EXPECT_FLOAT_EQ(car()->fuelLeft, watched ? car()->initialFuel : 0);
    }
  }

  {
    SCOPED_TRACE("nextlevel: the stored next level (Level1.2 before any finish), whatever the outcome");
    openLevel();
    waitForAdvert();
    report::clear();
    LevelController::current()->next();
    advertEnds();
    expectToasts();
    EXPECT_TRUE(waitFor("Level1.2"));
  }
  {
    SCOPED_TRACE("ReturnToGarage: the fifth menu press banks the run and goes to the garage");
    openLevel();
    waitForAdvert();
    int money = LevelController::current()->saveFile->loadInt(keys::save::kMoneyAmount, 0);
    // With 4 stored, the next menu press is the fifth, which takes the advert route and sets the
    // count back to 0.
    PreferenceStore::instance().setInt("adPerClickCount", 4);
    findObjectOfType<RunStats>()->money = 40;
    menu()->pause();
    report::clear();
    menu()->menu();
    advertEnds();
    expectToasts();
    ASSERT_TRUE(waitFor(keys::scenes::kGarage));
    // The run's 40 is banked on each outcome, so a skipped or failed advert costs the player
    // nothing here.
    EXPECT_EQ(shop()->saveFile->loadInt(keys::save::kMoneyAmount, 0), money + 40);
    EXPECT_EQ(PreferenceStore::instance().getInt("adPerClickCount", -1), 0);
  }
  {
    SCOPED_TRACE("restart: only the toasts");
    openLevel();
    waitForAdvert();
    report::clear();
    // No button is involved: the dispatcher's purpose field decides what an advert grants, so it
    // is set before playAdvert().
    ads()->purpose = AdvertPurpose::Restart;
    ads()->playAdvert();
    advertEnds();
    expectToasts();
    EXPECT_EQ(engine->scenes().activeSceneName(), "Level1.1");
  }
  {
    SCOPED_TRACE("rewared: the garage's offer pays once, with the purchase sound, and hides the offer");
    openGarage();
    waitForAdvert();
    int money = shop()->saveFile->loadInt(keys::save::kMoneyAmount, 0);
    // Opened by hand, so the case does not depend on when the garage makes its offer.
    shop()->advertPopup->setActive(true);
    report::clear();
    click(keys::buttons::kShowAdvert);
    advertEnds();
    expectToasts();
    EXPECT_EQ(shop()->saveFile->loadInt(keys::save::kMoneyAmount, 0), money + (watched ? 100 : 0));
    // After a skip or a failure the offer stays up, unpaid and without the sound.
    EXPECT_EQ(shop()->advertPopup->activeSelf(), !watched);
    EXPECT_EQ(findObjectOfType<UpgradeShop>()->purchaseSource->isPlaying(), watched);
  }
  {
    SCOPED_TRACE("DailyReward: paid on close and on failure");
    // Still in the garage that the block above opened, so this block cannot move ahead of it.
    waitForAdvert();
    int money = shop()->saveFile->loadInt(keys::save::kMoneyAmount, 0);
    ads()->dailyRewardValue = 30;
    ads()->purpose = AdvertPurpose::DailyReward;
    report::clear();
    ads()->playAdvert();
    advertEnds();
    expectToasts();
    // Unlike the garage's offer, this pays on each outcome. The 30 set above also differs from
    // that offer's 100, so one cannot pass for the other.
    EXPECT_EQ(shop()->saveFile->loadInt(keys::save::kMoneyAmount, 0), money + 30);
  }
}

// GoogleTest allows only letters, digits and underscores in parameter names, so hyphens are taken
// out of the mode's name.
std::string outcomeName(const ::testing::TestParamInfo<std::tuple<Store, AdvertMode>>& info) {
  std::string mode(stores::advertModeName(std::get<1>(info.param)));
  std::erase(mode, '-');
  return std::string(storeName(std::get<0>(info.param))) + "_" + mode;
}

// Two stores times four modes make eight runs of the test above.
INSTANTIATE_TEST_SUITE_P(BothNetworks, AdvertOutcomeTest,
                         ::testing::Combine(::testing::Values(Store::Google, Store::Huawei),
                                            ::testing::Values(AdvertMode::Watch, AdvertMode::Skip, AdvertMode::FailLoad,
                                                              AdvertMode::FailShow)),
                         outcomeName);

TEST_F(AdvertTest, AFlippedRewardLiftsTheCarTwoUnitsUprightWithItsSpeedAndResumes) {
  startWith(Store::Google);
  openLevel();
  run(1);
  CarController* c = car();
  GameObject& body = c->gameObject();
  // Turned almost upside down, so the later rotation of 0 can only come from the reward.
  body.transform().setRotation(170);
  frames(1);
  menu()->flippedMenu();
  // Taken after the menu has stopped the game, and no frame runs before the second reading, so the
  // difference is the reward's lift alone.
  Vec3 before = body.transform().position();
  Vec2 speed = body.getComponent<Rigidbody2D>()->velocity();
  ads()->purpose = AdvertPurpose::Flipped;
  ads()->onReward();
  Vec3 after = body.transform().position();
  EXPECT_FLOAT_EQ(after.x, before.x);
  EXPECT_FLOAT_EQ(after.y, before.y + 2);
  EXPECT_FLOAT_EQ(after.z, before.z);
  EXPECT_FLOAT_EQ(body.transform().rotation(), 0);
  EXPECT_EQ(body.getComponent<Rigidbody2D>()->velocity().x, speed.x);
  EXPECT_EQ(body.getComponent<Rigidbody2D>()->velocity().y, speed.y);
  EXPECT_EQ(menu()->openRole(), nullptr);
  EXPECT_FLOAT_EQ(c->slowTimeLeft, 10);  // resume's grace
}

TEST_F(AdvertTest, UnderTheAdvertTheGameStaysStoppedAndTheGarageMusicDucks) {
  config.advert = AdvertMode::Watch;
  startWith(Store::Google);
  openGarage();
  waitForAdvert();
  // Full volume beforehand is what gives the ducked and restored values below their meaning.
  ASSERT_FLOAT_EQ(AudioListener::volume(), 1);
  ads()->purpose = AdvertPurpose::Rewarded;
  ads()->playAdvert();
  // The close button shows that the advert is up; without this wait the checks could run before it
  // opens.
  ASSERT_TRUE(runUntil([&] { return shown(names::kAdvertClose) || buttonExists(names::kAdvertClose); }));
  frames(2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), AdvertDispatcher::duckedVolume);
  advertEnds();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

TEST_F(AdvertTest, TheSecondNetworksFailedFirstLoadFailsEveryRequestUntilRestart) {
  config.network = NetworkMode::Offline;
  config.advert = AdvertMode::Watch;
  startWith(Store::Huawei);
  // Lets the first load fail while the network is still offline.
  run(3);
  // From here on the network works and adverts are set to be watched, yet both requests must fail,
  // because this client does not recover from its failed first load.
  static_cast<HuaweiAdverts*>(ads()->huaweiAdverts)->client()->network().setMode(NetworkMode::Ok);
  openGarage();
  for (int request = 0; request < 2; ++request) {
    // Leaves time for a new load before each request, so the failure is not just a matter of
    // asking too soon.
    run(5);
    report::clear();
    ads()->purpose = AdvertPurpose::Rewarded;
    ads()->playAdvert();
    advertEnds();
    EXPECT_EQ(toasts(texts::kPoorInternet), 1) << request;
  }
}

TEST_F(AdvertTest, TheFirstNetworkLoadsAgainAfterAFailure) {
  config.network = NetworkMode::Offline;
  config.advert = AdvertMode::Watch;
  startWith(Store::Google);
  openGarage();
  run(3);
  report::clear();
  ads()->purpose = AdvertPurpose::Rewarded;
  ads()->playAdvert();
  // No frame runs after playAdvert(), so with nothing loaded the toast has to come at once.
  EXPECT_EQ(toasts(texts::kPoorInternet), 1);
  static_cast<GoogleAdverts*>(ads()->googleAdverts)->client()->network().setMode(NetworkMode::Ok);
  // Nothing here asks for a load: the client tries again by itself, and the test only waits for
  // it.
  ASSERT_TRUE(runUntil([&] { return advertLoaded(); }, 30));
  int money = shop()->saveFile->loadInt(keys::save::kMoneyAmount, 0);
  // The purpose set before the failed request still holds, so this advert pays the garage's 100.
  ads()->playAdvert();
  advertEnds();
  EXPECT_EQ(shop()->saveFile->loadInt(keys::save::kMoneyAmount, 0), money + 100);
}

// Each row adds one entry to the save and the card moves on to the next goal: car1, car2, the
// second map page, the third, and the title logo once all four entries are there.
TEST_F(AdvertTest, TheSponsorCardShowsWhatThePlayerHasNotReached) {
  startWith(Store::Google);
  struct Case {
    StoreEntries save;
    std::string picture;
  } cases[] = {
      {{}, "cars/car1/preview.svg"},
      {{{"car1", StoreEntry(1)}}, "cars/car2/preview.svg"},
      {{{"car1", StoreEntry(1)}, {"car2", StoreEntry(1)}}, "frontend/map_page2.svg"},
      {{{"car1", StoreEntry(1)}, {"car2", StoreEntry(1)}, {"level1:15", StoreEntry(1)}}, "frontend/map_page3.svg"},
      {{{"car1", StoreEntry(1)}, {"car2", StoreEntry(1)}, {"level1:15", StoreEntry(1)}, {"level1:30", StoreEntry(1)}},
       "frontend/title_logo.svg"},
  };
  for (const Case& c : cases) {
    // The save is rewritten while the app runs, so the card has to follow the file as it is at the
    // call, not as it was at the start.
    ASSERT_TRUE(storage::saveEntryFile(storage::resolvePath(keys::save::kFile), storage::kSaveFormat, c.save));
    stores::AdvertCard card = ads()->sponsorCard();
    ASSERT_NE(card.picture, nullptr);
    EXPECT_TRUE(card.picture->valid()) << c.picture;
    // Rows give only the end of the path, so it is searched for within the full one.
    EXPECT_NE(card.picture->path().find(c.picture), std::string::npos) << card.picture->path();
  }
}

}  // namespace
}  // namespace dv::test
