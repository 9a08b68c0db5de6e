// The second store's client: sign-in with its success handler, the game service, scores,
// and archives through the list screen (add, delete, pick, load).
#include <optional>

#include "ServicesFixture.h"
#include "platform/services/ArchiveListScreen.h"
#include "platform/services/HuaweiGameClient.h"
#include "platform/services/ServiceNames.h"

namespace dv::test {
namespace {

using namespace stores;

// Drives HuaweiGameClient on the fixture's worker. Each request gets a HuaweiTask whose success
// and failure handlers fill a Result, and wait turns frames until one of them has run. Scores are
// accepted only after signIn and then initGameService, so readyClient does both, in that order,
// for the archive tests. What the client reports is checked against the cloud folder it writes to.
class HuaweiGameClientTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    config.prompt = PromptAnswer::Accept;
  }
  template <typename T>
  struct Result {
    std::optional<T> value;
    std::optional<HuaweiError> error;
    bool done() const { return value || error; }
    // Both handlers capture this, so the Result must stay where it is, neither moved nor
    // destroyed, until the answer has arrived.
    HuaweiTask<T> task() {
      return {[this](const T& v) { value = v; }, [this](const HuaweiError& e) { error = e; }};
    }
  };
  template <typename T>
  void wait(Result<T>& r) {
    // On a timeout this marks the test failed but lets it go on, with value and error both still
    // empty.
    EXPECT_TRUE(runUntil([&] { return r.done(); }));
  }
  std::unique_ptr<HuaweiGameClient> readyClient() {
    auto c = std::make_unique<HuaweiGameClient>(*worker, config);
    Result<HuaweiAccount> account;
    c->signIn(account.task());
    wait(account);
    Result<HuaweiDone> game;
    c->initGameService(game.task());
    wait(game);
    // EXPECT is needed here, since gtest's ASSERT macros return without a value and do not compile
    // in a function that returns one.
    EXPECT_TRUE(c->gameServiceReady());
    return c;
  }
};

TEST_F(HuaweiGameClientTest, SignInHandsTheAccountToTheSuccessHandler) {
  HuaweiGameClient c(*worker, config);
  Result<HuaweiAccount> account;
  c.signIn(account.task());
  // The answer must not arrive inside signIn itself, only once frames turn.
  EXPECT_FALSE(account.done());
  wait(account);
  ASSERT_TRUE(account.value);
  EXPECT_EQ(account.value->displayName, "Ada");
  EXPECT_EQ(account.value->accountId, c.accountId());
  EXPECT_FALSE(c.accountId().empty());

  config.prompt = PromptAnswer::Refuse;
  HuaweiGameClient refused(*worker, config);
  // The first sign-in used the same cloud folder; its remembered account is dropped so that the
  // Refuse answer decides the outcome.
  LocalCloud(config.cloudDir).forgetRememberedAccount();
  Result<HuaweiAccount> none;
  refused.signIn(none.task());
  wait(none);
  ASSERT_TRUE(none.error);
  EXPECT_EQ(none.error->code, HuaweiErrorCode::SignInCanceled);
  EXPECT_NE(none.error->describe().find("7010"), std::string::npos);
}

TEST_F(HuaweiGameClientTest, ScoresNeedTheSignInAndTheGameService) {
  HuaweiGameClient c(*worker, config);
  Result<HuaweiDone> early;
  // The sign-in is checked before the game service: with neither done the error is NotSignedIn,
  // and after the sign-in alone it becomes GameServiceNotInitialised.
  c.submitScore("board", 10, early.task());
  wait(early);
  ASSERT_TRUE(early.error);
  EXPECT_EQ(early.error->code, HuaweiErrorCode::NotSignedIn);

  Result<HuaweiAccount> account;
  c.signIn(account.task());
  wait(account);
  Result<HuaweiDone> beforeInit;
  c.submitScore("board", 10, beforeInit.task());
  wait(beforeInit);
  ASSERT_TRUE(beforeInit.error);
  EXPECT_EQ(beforeInit.error->code, HuaweiErrorCode::GameServiceNotInitialised);

  Result<HuaweiDone> game, score;
  c.initGameService(game.task());
  wait(game);
  c.submitScore("board", 42, score.task());
  wait(score);
  EXPECT_TRUE(score.value);
  auto rows = c.cloud().scores("board");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].score, 42);

  c.network().setMode(NetworkMode::Offline);
  Result<HuaweiDone> offline;
  c.submitScore("board", 50, offline.task());
  wait(offline);
  ASSERT_TRUE(offline.error);
  EXPECT_EQ(offline.error->code, HuaweiErrorCode::NetworkError);
  // 50 would have beaten 42, so the unchanged 42 shows that the offline score never reached the
  // board.
  EXPECT_EQ(c.cloud().scores("board")[0].score, 42);
}

TEST_F(HuaweiGameClientTest, ArchiveScreenAddsDeletesAndPicksAnArchiveToLoad) {
  auto c = readyClient();
  for (int i = 0; i < 3; ++i) {
    Result<ArchiveRecord> added;
    c->addArchive("bytes" + std::to_string(i), {0, 0, "Game " + std::to_string(i), "PNG", "png"}, true, added.task());
    // Waiting for each add before the next fixes their order, so Game 2 is the newest.
    wait(added);
    ASSERT_TRUE(added.value);
  }
  std::optional<ArchiveListChoice> choice;
  c->showArchiveListUi({"", true, true, 100}, [&](ArchiveListChoice ch) { choice = ch; });
  ASSERT_TRUE(runUntil([&] { return shown(names::kArchiveAdd); }));
  ASSERT_TRUE(shown(names::row(names::kArchiveRow, 2)));
  // Deleting the newest (row 0) takes it off the cloud and the screen.
  ASSERT_TRUE(click(names::row(names::kArchiveDeleteRow, 0)));
  // The rows move up after a delete, so it is the last index that disappears, not row 0.
  ASSERT_TRUE(runUntil([&] { return !shown(names::row(names::kArchiveRow, 2)); }));
  EXPECT_EQ(c->cloud().archives(c->accountId()).size(), 2u);
  ASSERT_TRUE(click(names::row(names::kArchiveRow, 0)));
  ASSERT_TRUE(runUntil([&] { return choice.has_value(); }));
  ASSERT_EQ(choice->kind, ArchiveListChoice::Kind::Selected);

  Result<HuaweiArchive> loaded;
  c->loadArchiveDetails(choice->archiveId, 0, loaded.task());
  wait(loaded);
  ASSERT_TRUE(loaded.value);
  // The rows were Games 2, 1, 0; deleting row 0 took Game 2 away, which leaves Game 1 in the row
  // that was clicked.
  EXPECT_EQ(loaded.value->data, "bytes1");
  EXPECT_EQ(loaded.value->summary.description, "Game 1");

  Result<HuaweiArchive> badPolicy, missing;
  // The archive exists, so the error can only come from the policy value 7.
  c->loadArchiveDetails(choice->archiveId, 7, badPolicy.task());
  c->loadArchiveDetails("0000000999", 0, missing.task());
  wait(badPolicy);
  wait(missing);
  EXPECT_EQ(badPolicy.error->code, HuaweiErrorCode::InvalidParameter);
  EXPECT_EQ(missing.error->code, HuaweiErrorCode::ArchiveNotFound);

  // Without the reset the old choice would end the later runUntil at once.
  choice.reset();
  c->showArchiveListUi({"", true, true, 100}, [&](ArchiveListChoice ch) { choice = ch; });
  ASSERT_TRUE(runUntil([&] { return shown(names::kArchiveAdd); }));
  click(names::kArchiveAdd);
  ASSERT_TRUE(runUntil([&] { return choice.has_value(); }));
  EXPECT_EQ(choice->kind, ArchiveListChoice::Kind::AddRequested);
}

TEST_F(HuaweiGameClientTest, ArchiveScreenListsAtMostAHundred) {
  auto c = readyClient();
  std::vector<ArchiveRecord> many;
  for (int i = 0; i < 130; ++i) many.push_back({std::to_string(i), "a", 0, 0, 0, static_cast<uint64_t>(i), "", ""});
  ArchiveListScreen* screen = ArchiveListScreen::open(many, {"", false, false, 500}, {}, {}, {});
  // 130 records and a requested limit of 500 still give 100 entries; at 20 pages that is five rows
  // a page.
  EXPECT_EQ(screen->listed().size(), 100u);
  EXPECT_EQ(screen->listed().front().id, "129");  // newest first
  EXPECT_EQ(screen->pageCount(), 20);
  // The two false flags in the request hide the add and delete buttons, which the test above shows
  // with both set to true.
  EXPECT_FALSE(shown(names::kArchiveAdd));
  EXPECT_FALSE(shown(names::row(names::kArchiveDeleteRow, 0)));
  click(names::kArchiveNext);
  EXPECT_EQ(screen->page(), 1);
}

}  // namespace
}  // namespace dv::test
