// The two stores' game services on the stand-in clients: sign-in, the cloud save and load
// from the start screen (with the check of a cloud copy and the backup of the save it
// replaces), scores, and what a refused sign-in and a missing network do.
#include <algorithm>
#include <filesystem>

#include "StoreFixture.h"
#include "frontend/StartScreen.h"
#include "platform/services/ServiceNames.h"
#include "platform/services/SignInPrompt.h"
#include "platform/storage/EntryFile.h"
#include "services/CloudSaveFile.h"
#include "services/HuaweiGameService.h"
#include "services/PlayGamesService.h"

namespace dv::test {
namespace {

using stores::ArchiveRecord;
using stores::ConflictPolicy;
using stores::NetworkMode;
using stores::PromptAnswer;
using stores::SignInPrompt;
namespace names = stores::names;

// Each test starts the game with one store through startWith, waits with runUntil for that store's
// client to sign in, then sends requests through the router. Results arrive over later frames, so
// they are checked in three places: the account's records in the cloud, the bytes of the local
// save file and the toasts counted. Tests that cover both stores in one body run TearDown and
// SetUp by hand before each startWith, so nothing carries over from one pass to the next.
class GameServicesTest : public StoreTest {
 protected:
  // Looked up again on each call, because a test may tear the game down and start it again in its
  // body; every caller runs startWith first.
  PlayGamesService* playGames() { return router()->googleServices->getComponent<PlayGamesService>(); }
  HuaweiGameService* huawei() { return router()->huaweiServices->getComponent<HuaweiGameService>(); }
  /// A save file on disk with these entries and nothing else.
  static void writeSave(const StoreEntries& entries) {
    // A failed ASSERT returns from this helper alone: the failure is recorded, but the calling
    // test goes on.
    ASSERT_TRUE(storage::saveEntryFile(storage::resolvePath(keys::save::kFile), storage::kSaveFormat, entries));
  }
  static StoreEntries saveEntries() { return storage::peekEntryFile(storage::resolvePath(keys::save::kFile), storage::kSaveFormat); }
};

// Numbers and strings are mixed, with plain, colon and slash keys, so a byte comparison covers
// each kind of entry. The local saves written later differ in money and level keys, which tells a
// restored file from an untouched one.
const StoreEntries kUploaded = {{"MoneyAmount", StoreEntry(500)}, {"car1", StoreEntry(1)},
                                {"level1:5", StoreEntry(1)},     {"carname", StoreEntry(std::string("car1"))},
                                {"car1/Engine", StoreEntry(2)},  {"haidha", StoreEntry(std::string("id"))}};

TEST_F(GameServicesTest, FirstStoreUploadsTwoSavedGamesAndALoadReplacesEveryKey) {
  startWith(Store::Google);
  ASSERT_TRUE(runUntil([&] { return playGames()->client()->signedIn(); }));
  writeSave(kUploaded);
  const std::string uploaded = saveBytes();

  // Two requests a few frames apart must end as two saved games with different names, not as one
  // overwritten by the other.
  router()->saveGame();
  frames(3);
  router()->saveGame();
  // Waiting for the second toast means both uploads have finished before the cloud is listed.
  ASSERT_TRUE(runUntil([&] { return toasts(texts::kGameSaved) == 2; }));
  auto games = cloud().savedGames(accountId());
  ASSERT_EQ(games.size(), 2u);
  EXPECT_NE(games[0].name, games[1].name);
  for (const auto& g : games) {
    EXPECT_EQ(g.name.find_first_of(" -"), std::string::npos) << g.name;
    EXPECT_EQ(g.name.rfind("DravoltSavedGame", 0), 0u) << g.name;
    // Thirty minutes in milliseconds, 1,800,000, expected on both uploads alike.
    EXPECT_EQ(g.playedTimeMs, 30 * 60 * 1000);
    EXPECT_EQ(g.description.rfind("Saved game at ", 0), 0u) << g.description;
    EXPECT_EQ(cloud().savedGameData(accountId(), g.name), uploaded);
  }

  // The local save moves on: more money, a key the copy does not have, a car sold.
  writeSave({{"MoneyAmount", StoreEntry(50)}, {"level1:9", StoreEntry(1)}, {"carname", StoreEntry(std::string("car0"))}});
  // Taken after the second write, so these are the bytes the load is about to replace and the
  // backup has to match.
  const std::string before = saveBytes();
  router()->loadGame();
  ASSERT_TRUE(runUntil([&] { return shown(names::row(names::kSavedGameRow, 0)); }));
  click(names::row(names::kSavedGameRow, 0));
  ASSERT_TRUE(runUntil([&] { return toasts(texts::kGameLoaded) == 1; }));
  // Equal bytes show that the file was replaced whole: a merge would have kept level1:9 from the
  // local save.
  EXPECT_EQ(saveBytes(), uploaded);
  SaveFile after(keys::save::kFile);
  EXPECT_EQ(after.loadInt("MoneyAmount", 0), 500);
  EXPECT_EQ(after.loadInt("level1:9", 0), 0);  // absent from the copy: the default
  EXPECT_EQ(after.loadString("carname", ""), "car1");
  // The save it replaced is kept once beside it.
  EXPECT_EQ(storage::readWhole(CloudSaveFile::backupPath()), before);
}

TEST_F(GameServicesTest, TheSavedGameNameLosesEverySpaceAndDash) {
  // The number is stripped along with the title: "My - Game 2" loses three spaces and a dash, and
  // -12 loses its sign, giving 12.
  EXPECT_EQ(PlayGamesService::savedGameName("My - Game 2", -12), "MyGame2SavedGame12");
  // Nineteen digits need a 64-bit integer; a narrower type or a trip through a double would change
  // them.
  EXPECT_EQ(PlayGamesService::savedGameName("Dravolt", 1798107439749785043), "DravoltSavedGame1798107439749785043");
}

TEST_F(GameServicesTest, TheStartScreenShowsTheSignedInNameAsCappedPlainTextAndTheCloudOnlyWithAStore) {
  // Line breaks and the escape character are dropped, while the printable "[31m" after it stays as
  // plain text. Thirty letters are cut to 24 plus three dots. The literal before the last "e" of
  // the third name is split because a hex escape would otherwise take that letter as another
  // digit.
  struct Case {
    std::string name, shown;
  } cases[] = {
      {"Ada", "Ada"},
      {"Ada\nLovelace\x1b[31m", "AdaLovelace[31m"},
      {"Zo\xc3\xab Stra\xc3\x9f" "e", "Zo\xc3\xab Stra\xc3\x9f" "e"},
      {std::string(30, 'x'), std::string(24, 'x') + "..."},
      {"\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9..."},
  };
  for (const Case& c : cases) {
    // The name of three two-byte letters gets a cap of 2 and keeps four bytes, which shows that
    // the cap counts characters, not bytes.
    size_t cap = c.name.rfind("\xc3\xa9", 0) == 0 ? 2 : texts::kNameCap;
    EXPECT_EQ(StartScreen::shownName(c.name, cap), c.shown) << c.name;
  }
  startWith(Store::Google);
  ASSERT_TRUE(runUntil([&] { return playGames()->client()->signedIn(); }));
  frames(1);
  EXPECT_EQ(textOf("playername"), std::string(texts::kSignedInAs) + "Ada");
  // The account's picture, once downloaded, beside the name.
  auto pictureShown = [] {
    // Searched by name on every call, so the same lambda serves after the restart below; a missing
    // object counts as not shown.
    GameObject* o = findObject("playerpicture");
    return o && o->activeInHierarchy();
  };
  ASSERT_TRUE(runUntil(pictureShown));
  EXPECT_NE(router()->userImage, nullptr);
  EXPECT_TRUE(shown(keys::buttons::kSaveGame));
  EXPECT_TRUE(shown(keys::buttons::kLoadGame));
  // Without a store there is no cloud to save to, nor anyone signed in.
  TearDown();
  SetUp();
  startWith(Store::None);
  EXPECT_FALSE(shown(keys::buttons::kSaveGame));
  EXPECT_FALSE(shown(keys::buttons::kLoadGame));
  EXPECT_EQ(textOf("playername"), "");
  EXPECT_FALSE(pictureShown());
}

TEST_F(GameServicesTest, ACloudCopyThatIsNoSaveFileIsRefusedOnBothStores) {
  for (Store store : {Store::Google, Store::Huawei}) {
    SCOPED_TRACE(storeName(store));
    // The framework has already run SetUp once, so each pass closes that fixture before opening
    // its own. The last one is closed by the framework.
    TearDown();
    SetUp();
    startWith(store);
    // The format name is right but the text stops before the entries, so a check of the name alone
    // would let it through.
    const std::string corrupt = "{\"format\":\"dravolt-save\",\"entries\":";
    std::string row;
    if (store == Store::Google) {
      ASSERT_TRUE(runUntil([&] { return playGames()->client()->signedIn(); }));
      auto opened = cloud().openSavedGame(accountId(), "Broken");
      ASSERT_TRUE(opened);
      // The broken copy is put straight into the cloud, under the version just opened, since the
      // router would upload the local save instead.
      ASSERT_TRUE(cloud().commitSavedGame(accountId(), "Broken", opened->version, {"x", 1, {}}, corrupt,
                                          ConflictPolicy::LongestPlaytime));
      row = names::row(names::kSavedGameRow, 0);
    } else {
      ASSERT_TRUE(runUntil([&] { return huawei()->client()->gameServiceReady(); }));
      ASSERT_TRUE(cloud().addArchive(accountId(), corrupt, "Broken", 0, 0, "", "png"));
      row = names::row(names::kArchiveRow, 0);
    }
    writeSave({{"MoneyAmount", StoreEntry(77)}});
    const std::string local = saveBytes();
    router()->loadGame();
    ASSERT_TRUE(runUntil([&] { return shown(row); }));
    click(row);
    ASSERT_TRUE(runUntil([&] { return toasts(texts::kCloudCopyUnreadable) == 1; }));
    // Runs on after the refusal so that a late write or a late success toast would still be
    // caught.
    run(1);
    EXPECT_EQ(saveBytes(), local);
    // No backup either: the copy is turned down before the local save is touched.
    EXPECT_FALSE(std::filesystem::exists(CloudSaveFile::backupPath()));
    EXPECT_EQ(toasts(texts::kGameLoaded), 0);
  }
}

TEST_F(GameServicesTest, ARefusedSignInIsAskedAgainOnLaterRequestsWithoutThePrompt) {
  // Set before startWith, so that the sign-in made at the start already asks.
  config.prompt = PromptAnswer::Ask;
  int promptNeeded = 0;
  log::setListener([&](log::Level, std::string_view text) {
    // Compared as a whole line, so rewording this log message makes the waits below time out.
    if (text == "play games: sign-in: needs the prompt") ++promptNeeded;
  });
  startWith(Store::Google);
  ASSERT_TRUE(runUntil([&] { return shown(names::kSignInRefuse); }));
  click(names::kSignInRefuse);
  run(1);
  ASSERT_FALSE(playGames()->client()->signedIn());
  // Each request must cause exactly one new sign-in attempt, and the prompt must still be absent
  // after running on.
  for (auto request : {&StoreRouter::saveGame, &StoreRouter::loadGame, &StoreRouter::showLeaderboard}) {
    int asked = promptNeeded;
    (router()->*request)();
    ASSERT_TRUE(runUntil([&] { return promptNeeded == asked + 1; }));
    run(1);
    EXPECT_EQ(SignInPrompt::shown(), nullptr);
  }
  // A score sent while signed out is neither stored nor announced.
  router()->reportScore(30);
  run(1);
  EXPECT_FALSE(playGames()->client()->signedIn());
  EXPECT_TRUE(cloud().scores("board-g").empty());
  EXPECT_EQ(anyToasts(), 0);
  log::setListener(nullptr);
}

TEST_F(GameServicesTest, OfflineNothingIsToastedAndTheLocalSaveStays) {
  startWith(Store::Google);
  ASSERT_TRUE(runUntil([&] { return playGames()->client()->signedIn(); }));
  writeSave(kUploaded);
  router()->saveGame();
  ASSERT_TRUE(runUntil([&] { return toasts(texts::kGameSaved) == 1; }));
  // Drops the toast of the successful upload, so that the count at the end covers the offline part
  // alone.
  report::clear();
  writeSave({{"MoneyAmount", StoreEntry(5)}});
  const std::string local = saveBytes();
  // The network goes only after the sign-in and one upload, so the requests fail for want of a
  // connection, not of an account, and there is a saved game the chooser could have listed.
  playGames()->client()->network().setMode(NetworkMode::Offline);
  router()->saveGame();
  run(3);
  router()->loadGame();
  run(3);
  // The chooser cannot list the saved games: it reports a failure and shows nothing.
  EXPECT_FALSE(shown(names::row(names::kSavedGameRow, 0)));
  EXPECT_EQ(anyToasts(), 0);
  EXPECT_EQ(saveBytes(), local);
  // Still the one made online: the offline save added nothing.
  EXPECT_EQ(cloud().savedGames(accountId()).size(), 1u);
}

TEST_F(GameServicesTest, SecondStoreLosesAScoreBeforeItsSignInAndKeepsTheNext) {
  startWith(Store::Huawei);
  router()->reportScore(90);  // the sign-in has not answered yet
  ASSERT_TRUE(runUntil([&] { return huawei()->client()->gameServiceReady(); }));
  run(1);
  // Empty even after the sign-in has answered and time has passed, so the 90 was dropped, not
  // queued for later.
  EXPECT_TRUE(cloud().scores("board-h").empty());
  router()->reportScore(40);
  ASSERT_TRUE(runUntil([&] { return !cloud().scores("board-h").empty(); }));
  EXPECT_EQ(cloud().scores("board-h")[0].score, 40);
}

TEST_F(GameServicesTest, SecondStoreUploadsNothingBeforeASaveFileAndRestoresAChosenArchive) {
  startWith(Store::Huawei);
  ASSERT_TRUE(runUntil([&] { return huawei()->client()->gameServiceReady(); }));
  // The first half depends on there being no save file; the request must neither upload an archive
  // nor create the file.
  ASSERT_FALSE(SaveFile::fileExists(keys::save::kFile));
  router()->saveGame();
  run(3);
  EXPECT_TRUE(cloud().archives(accountId()).empty());
  EXPECT_FALSE(SaveFile::fileExists(keys::save::kFile));

  writeSave(kUploaded);
  const std::string uploaded = saveBytes();
  router()->saveGame();
  ASSERT_TRUE(runUntil([&] { return !cloud().archives(accountId()).empty(); }));
  ArchiveRecord archive = cloud().archives(accountId())[0];
  EXPECT_EQ(archive.description, "Dravolt");
  // Time and progress are sent as zero here, unlike the thirty minutes given to the first store.
  EXPECT_EQ(archive.activeTime, 0);
  EXPECT_EQ(archive.progress, 0);
  EXPECT_EQ(cloud().archiveData(accountId(), archive.id), uploaded);

  writeSave({{"MoneyAmount", StoreEntry(1)}, {"level1:30", StoreEntry(1)}});
  router()->loadGame();
  ASSERT_TRUE(runUntil([&] { return shown(names::row(names::kArchiveRow, 0)); }));
  EXPECT_TRUE(shown(names::kArchiveAdd));
  EXPECT_TRUE(shown(names::row(names::kArchiveDeleteRow, 0)));
  click(names::row(names::kArchiveRow, 0));
  // With no toast to wait for on this store, the changed bytes of the file are the sign that the
  // restore is done.
  ASSERT_TRUE(runUntil([&] { return saveBytes() == uploaded; }));
  EXPECT_EQ(SaveFile(keys::save::kFile).loadInt("level1:30", 0), 0);
  EXPECT_EQ(anyToasts(), 0);  // the second store shows no toasts
}

TEST_F(GameServicesTest, TheGaragesLeaderboardButtonOpensEachStoresLeaderboard) {
  for (Store store : {Store::Google, Store::Huawei}) {
    SCOPED_TRACE(storeName(store));
    TearDown();
    SetUp();
    startWith(store);
    ASSERT_TRUE(runUntil([&] {
      // The two clients report readiness through different calls, and the leaderboard is opened
      // only once the account is there.
      return store == Store::Google ? playGames()->client()->signedIn() : huawei()->client()->gameServiceReady();
    }));
    engine->scenes().loadScene(keys::scenes::kGarage);
    ASSERT_TRUE(waitFor(keys::scenes::kGarage));
    click(keys::buttons::kOpenLeaderboards);
    // Both stores' leaderboards are recognised by the same close button, which also puts the board
    // away before the next pass.
    EXPECT_TRUE(runUntil([&] { return shown(names::kLeaderboardClose); }));
    click(names::kLeaderboardClose);
  }
}

}  // namespace
}  // namespace dv::test
