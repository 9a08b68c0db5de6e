// The first store's client: sign-in with its prompt, scores, saved games and the chooser,
// the review flow, and what a bad network does to each.
#include <filesystem>
#include <optional>

#include "ServicesFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/services/LeaderboardScreen.h"
#include "platform/services/PlayGamesClient.h"
#include "platform/services/ServiceNames.h"
#include "platform/services/SignInPrompt.h"
#include "platform/ui/Text.h"

namespace dv::test {
namespace {

using namespace stores;

// Drives a PlayGamesClient the way the game and a player would: a request goes in with a callback,
// frames run until the callback has stored its answer, and the service screens are answered by
// clicking their buttons by name. The worker's clock moves with the frames, so a test that runs no
// frames gets no worker results. Clients made in one test share the config and its cloud folder,
// which is how a later client finds the account an earlier one used. Tests that need an account
// start from signedInClient(), the others from makeClient().
class PlayGamesClientTest : public ServicesTest {
 protected:
  std::unique_ptr<PlayGamesClient> makeClient() {
    auto c = std::make_unique<PlayGamesClient>(*worker, config);
    c->initialise({.savedGamesEnabled = true});
    return c;
  }
  /// Signs in; returns the status, or nothing while the prompt waits for the player (whose
  /// answer then lands in promptAnswer).
  std::optional<SignInStatus> signIn(PlayGamesClient& c, SignInInteractivity how) {
    // The status is shared with the callback because this method may return while the prompt is
    // still up. The callback then runs later, when a local variable would be gone.
    auto status = std::make_shared<std::optional<SignInStatus>>();
    c.signIn(how, [this, status](SignInStatus s) {
      *status = s;
      promptAnswer = s;
    });
    // Ends on an answer or on a visible prompt, whichever comes first. A timeout also returns
    // nothing, so callers that expect a prompt check SignInPrompt::shown() as well.
    runUntil([&] { return status->has_value() || SignInPrompt::shown(); });
    return *status;
  }
  // Set by each answer to signIn(), not only by those that came through the prompt, so it keeps
  // the latest one.
  std::optional<SignInStatus> promptAnswer;
  /// Signs in through the prompt with the suggested name.
  std::unique_ptr<PlayGamesClient> signedInClient() {
    // Needs a cloud folder with no remembered account. With one, no prompt would come up and the
    // wait for the accept button would fail, which is why the leaderboard test forgets the account
    // first.
    auto c = makeClient();
    std::optional<SignInStatus> status;
    c->signIn(SignInInteractivity::CanPromptOnce, [&](SignInStatus s) { status = s; });
    EXPECT_TRUE(runUntil([&] { return shown(names::kSignInAccept); }));
    click(names::kSignInAccept);
    EXPECT_TRUE(runUntil([&] { return status.has_value(); }));
    EXPECT_EQ(status, SignInStatus::Success);
    return c;
  }
  struct Opened {
    SavedGameStatus status;
    SavedGameRecord record;
  };
  Opened open(PlayGamesClient& c, const std::string& name) {
    std::optional<Opened> out;
    c.openWithAutomaticConflictResolution(name, ConflictPolicy::LongestPlaytime,
                                          [&](SavedGameStatus s, SavedGameRecord r) { out = Opened{s, r}; });
    EXPECT_TRUE(runUntil([&] { return out.has_value(); }));
    // If no answer came in time, the check above has already failed the test; the fallback keeps
    // the caller from reading an empty optional.
    return out.value_or(Opened{SavedGameStatus::InternalError, {}});
  }
  SavedGameStatus commit(PlayGamesClient& c, const SavedGameRecord& r, const std::string& description, const std::string& data) {
    std::optional<SavedGameStatus> out;
    // The callback's own record is dropped: a commit closes the saved game, so callers open it
    // again for a usable one.
    c.commitUpdate(r, {description, 30 * 60 * 1000, {}}, data, [&](SavedGameStatus s, SavedGameRecord) { out = s; });
    EXPECT_TRUE(runUntil([&] { return out.has_value(); }));
    return out.value_or(SavedGameStatus::InternalError);
  }
};

TEST_F(PlayGamesClientTest, PromptSignsInWithTheEditedNameAndIsRememberedAfter) {
  auto c = makeClient();
  std::optional<SignInStatus> status;
  c->signIn(SignInInteractivity::CanPromptOnce, [&](SignInStatus s) { status = s; });
  EXPECT_FALSE(shown(names::kSignInAccept));  // the answer is never synchronous
  // An ASSERT, not an EXPECT, because the prompt pointer is used straight after.
  ASSERT_TRUE(runUntil([&] { return SignInPrompt::shown() != nullptr; }));
  SignInPrompt* prompt = SignInPrompt::shown();
  EXPECT_EQ(prompt->accountName(), "Ada");
  // Typing through the input system: Backspace, then text.
  InputSystem input(true);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_BACKSPACE;
  input.handleEvent(e);
  // SDL_Event is a union, so the key fields are wiped before the same variable becomes a text
  // event. Backspace makes "Ada" into "Ad", and "la" then gives "Adla".
  e = {};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "la");
  input.handleEvent(e);
  EXPECT_EQ(prompt->accountName(), "Adla");
  ASSERT_TRUE(click(names::kSignInAccept));
  EXPECT_FALSE(status);  // the account is made on the worker
  ASSERT_TRUE(runUntil([&] { return status.has_value(); }));
  EXPECT_EQ(*status, SignInStatus::Success);
  EXPECT_TRUE(c->signedIn());
  EXPECT_EQ(c->displayName(), "Adla");
  EXPECT_EQ(c->playerId(), LocalCloud::accountIdFor("Adla"));
  // rfind from position 0 can match only at the start, so this tests for the prefix. The prefix is
  // 7 characters long, which is what substr(7) cuts off below to leave a plain path.
  ASSERT_EQ(c->avatarAddress().rfind("file://", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(c->avatarAddress().substr(7)));

  // A later run signs in silently with the account this desktop used.
  auto again = makeClient();
  EXPECT_EQ(signIn(*again, SignInInteractivity::NoPrompt), SignInStatus::Success);
  EXPECT_EQ(again->displayName(), "Adla");
}

TEST_F(PlayGamesClientTest, ARefusedPromptIsNotShownAgainWhenAllowedOnce) {
  auto c = makeClient();
  EXPECT_EQ(signIn(*c, SignInInteractivity::NoPrompt), SignInStatus::UiSignInRequired);
  EXPECT_FALSE(SignInPrompt::shown());
  // False here means that the optional is empty: no answer has come yet, because the prompt is
  // waiting.
  EXPECT_FALSE(signIn(*c, SignInInteractivity::CanPromptOnce));
  std::optional<SignInStatus> refused;
  // The prompt is up; answer it through a second request's view of it.
  ASSERT_TRUE(SignInPrompt::shown());
  // A request that may not prompt gets its own answer while the prompt stays up for the first one.
  c->signIn(SignInInteractivity::NoPrompt, [&](SignInStatus s) { refused = s; });
  ASSERT_TRUE(runUntil([&] { return refused.has_value(); }));
  EXPECT_EQ(*refused, SignInStatus::UiSignInRequired);
  ASSERT_TRUE(click(names::kSignInRefuse));
  // No frame runs between the click and this check, so a refusal is answered within the click
  // itself, unlike an accepted prompt, which needs the worker.
  EXPECT_EQ(promptAnswer, SignInStatus::Canceled);
  run(0.1);
  EXPECT_FALSE(c->signedIn());
  // The one allowed prompt is used up, so the answer is UiSignInRequired and not a second
  // Canceled.
  EXPECT_EQ(signIn(*c, SignInInteractivity::CanPromptOnce), SignInStatus::UiSignInRequired);
  EXPECT_FALSE(SignInPrompt::shown());
  EXPECT_FALSE(signIn(*c, SignInInteractivity::CanPromptAlways));  // prompts again
  EXPECT_TRUE(SignInPrompt::shown());
}

TEST_F(PlayGamesClientTest, RefusalIsReportedAsCanceled) {
  config.prompt = PromptAnswer::Refuse;
  auto c = makeClient();
  // A status comes back with no click, so the configured answer stands in for the player.
  EXPECT_EQ(signIn(*c, SignInInteractivity::CanPromptOnce), SignInStatus::Canceled);
  config.prompt = PromptAnswer::Accept;
  auto scripted = makeClient();
  EXPECT_EQ(signIn(*scripted, SignInInteractivity::CanPromptOnce), SignInStatus::Success);
}

TEST_F(PlayGamesClientTest, OfflineEveryRequestFails) {
  // Signed in before the mode changes, so that there is a client with an account left to lose its
  // network.
  auto online = signedInClient();
  config.network = NetworkMode::Offline;
  auto c = makeClient();
  EXPECT_EQ(signIn(*c, SignInInteractivity::CanPromptAlways), SignInStatus::NetworkError);
  EXPECT_FALSE(SignInPrompt::shown());
  // Signed in while online, then the network goes.
  online->network().setMode(NetworkMode::Offline);
  std::optional<bool> reported;
  online->reportScore(10, "board", [&](bool ok) { reported = ok; });
  EXPECT_EQ(open(*online, "slot").status, SavedGameStatus::NetworkError);
  ASSERT_TRUE(runUntil([&] { return reported.has_value(); }));
  EXPECT_FALSE(*reported);
  std::optional<UiStatus> board;
  online->showLeaderboardUi("board", [&](UiStatus s) { board = s; });
  ASSERT_TRUE(runUntil([&] { return board.has_value(); }));
  EXPECT_EQ(*board, UiStatus::NetworkError);
  online->network().setMode(NetworkMode::Flaky);
  int timeouts = 0;
  // Under Flaky a failed open reports TimeoutError, where Offline gave NetworkError. Some of the
  // 12 calls must fail and some must not.
  for (int i = 0; i < 12; ++i) timeouts += open(*online, "slot").status == SavedGameStatus::TimeoutError;
  EXPECT_GT(timeouts, 0);
  EXPECT_LT(timeouts, 12);
}

TEST_F(PlayGamesClientTest, NotSignedInRequestsAreRefused) {
  auto c = makeClient();
  std::optional<bool> reported;
  c->reportScore(10, "board", [&](bool ok) { reported = ok; });
  EXPECT_EQ(open(*c, "slot").status, SavedGameStatus::AuthenticationError);
  ASSERT_TRUE(runUntil([&] { return reported.has_value(); }));
  EXPECT_FALSE(*reported);
  // Read straight from the cloud, to show that the refused score was not stored either.
  EXPECT_TRUE(c->cloud().scores("board").empty());
}

TEST_F(PlayGamesClientTest, SavedGamesRoundTripAndTheChooserListsTheNewestFive) {
  auto c = signedInClient();
  for (int i = 0; i < 7; ++i) {
    Opened o = open(*c, "Game" + std::to_string(i));
    ASSERT_EQ(o.status, SavedGameStatus::Success);
    // The explicit length of 5 keeps the zero byte, which a plain literal would end at. The data
    // read back later must still have it.
    ASSERT_EQ(commit(*c, o.record, "save " + std::to_string(i), std::string("data\0", 5) + std::to_string(i)), SavedGameStatus::Success);
  }
  // A commit closes the saved game; a second one needs a new open.
  Opened last = open(*c, "Game6");
  ASSERT_EQ(commit(*c, last.record, "again", "x"), SavedGameStatus::Success);
  EXPECT_EQ(commit(*c, last.record, "twice", "y"), SavedGameStatus::BadInputError);
  EXPECT_EQ(open(*c, "bad name").status, SavedGameStatus::BadInputError);

  std::optional<std::pair<SelectUiStatus, SavedGameRecord>> chosen;
  // Twenty are asked for and seven exist, yet rows 0 to 4 appear and row 5 does not: the chooser
  // has its own limit of five.
  c->showSelectSavedGameUi(names::kSavedGameTitle, 20, [&](SelectUiStatus s, SavedGameRecord r) { chosen = {s, r}; });
  ASSERT_TRUE(runUntil([&] { return shown(names::row(names::kSavedGameRow, 0)); }));
  EXPECT_TRUE(shown(names::row(names::kSavedGameRow, 4)));
  EXPECT_FALSE(shown(names::row(names::kSavedGameRow, 5)));
  ASSERT_TRUE(click(names::row(names::kSavedGameRow, 1)));  // newest is Game6, then Game5
  ASSERT_TRUE(runUntil([&] { return chosen.has_value(); }));
  EXPECT_EQ(chosen->first, SelectUiStatus::SavedGameSelected);
  EXPECT_EQ(chosen->second.name, "Game5");

  // The chooser's result is used only for its name; the record to read from comes from a new open.
  Opened picked = open(*c, chosen->second.name);
  std::optional<std::string> data;
  c->readBinaryData(picked.record, [&](SavedGameStatus s, std::string d) {
    EXPECT_EQ(s, SavedGameStatus::Success);
    data = d;
  });
  ASSERT_TRUE(runUntil([&] { return data.has_value(); }));
  EXPECT_EQ(*data, std::string("data\0", 5) + "5");

  // Without this the wait for an answer below would end at once on the earlier choice.
  chosen.reset();
  c->showSelectSavedGameUi(names::kSavedGameTitle, 5, [&](SelectUiStatus s, SavedGameRecord r) { chosen = {s, r}; });
  ASSERT_TRUE(runUntil([&] { return shown(names::kSavedGameCancel); }));
  click(names::kSavedGameCancel);
  ASSERT_TRUE(runUntil([&] { return chosen.has_value(); }));
  EXPECT_EQ(chosen->first, SelectUiStatus::UserClosedUi);
}

TEST_F(PlayGamesClientTest, LeaderboardShowsTheTopHundredAndMarksTheOwnRow) {
  LocalCloud cloud(config.cloudDir);
  // Scores run from 1000 to 1100 over 101 accounts, so the player's own 5 comes last, at rank 102.
  for (int i = 0; i < 101; ++i) cloud.submitScore("board", *cloud.signIn("p" + std::to_string(i)), 1000 + i);
  cloud.forgetRememberedAccount();  // this desktop signs in as someone new
  auto c = signedInClient();
  std::optional<bool> reported;
  c->reportScore(5, "board", [&](bool ok) { reported = ok; });
  ASSERT_TRUE(runUntil([&] { return reported.has_value(); }));
  EXPECT_TRUE(*reported);
  std::optional<UiStatus> closed;
  c->showLeaderboardUi("board", [&](UiStatus s) { closed = s; });
  ASSERT_TRUE(runUntil([&] { return shown(names::kLeaderboardClose); }));
  auto* screen = findObjectOfType<LeaderboardScreen>();
  ASSERT_NE(screen, nullptr);
  // A hundred listed rows on 10 pages makes ten to a page, row0 to row9, so row10 is the extra one
  // for the player.
  EXPECT_EQ(screen->pageCount(), 10);  // 102 scores, the top 100 listed
  GameObject* rows = screen->gameObject().findDescendant("rows");
  ASSERT_NE(rows, nullptr);
  // The player's own row (rank 102) is shown under the first page, marked.
  GameObject* own = rows->findChild("row10");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->findChild("rank")->getComponent<Text>()->text, "#102");
  EXPECT_NE(own->findChild("name")->getComponent<Text>()->text.find("(you)"), std::string::npos);
  EXPECT_EQ(rows->findChild("row0")->findChild("score")->getComponent<Text>()->text, "1100");
  click(names::kLeaderboardClose);
  ASSERT_TRUE(runUntil([&] { return closed.has_value(); }));
  EXPECT_EQ(*closed, UiStatus::Closed);
}

TEST_F(PlayGamesClientTest, ReviewFlowReportsStarsOrDismissal) {
  // No sign-in is needed for a review.
  auto c = makeClient();
  struct Case {
    std::vector<std::string> clicks;
    ReviewStatus status;
    int stars;
  } cases[] = {
      {{names::kReviewSubmit, "reviewstar4", names::kReviewSubmit}, ReviewStatus::Submitted, 4},  // submit needs a star first
      {{names::kReviewNotNow}, ReviewStatus::Dismissed, 0},
  };
  for (const Case& k : cases) {
    std::optional<std::pair<ReviewStatus, int>> got;
    c->requestReview("the game", [&](ReviewStatus s, int stars) { got = {s, stars}; });
    ASSERT_TRUE(runUntil([&] { return shown(names::kReviewNotNow); }));
    for (const std::string& b : k.clicks) {
      findAnyButton(b)->click();
      // Each click gets a frame before the next. In the first case the early submit must leave the
      // flow open, or the answer could not carry 4 stars.
      frame();
    }
    ASSERT_TRUE(runUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->first, k.status);
    EXPECT_EQ(got->second, k.stars);
    run(0.1);
  }
  c->network().setMode(NetworkMode::Offline);
  std::optional<ReviewStatus> failed;
  c->requestReview("the game", [&](ReviewStatus s, int) { failed = s; });
  ASSERT_TRUE(runUntil([&] { return failed.has_value(); }));
  EXPECT_EQ(*failed, ReviewStatus::NetworkError);
  // The network failure is reported without the review screen coming up.
  EXPECT_FALSE(shown(names::kReviewNotNow));
}

TEST_F(PlayGamesClientTest, NoAnswerReachesADestroyedClient) {
  auto c = makeClient();
  int answers = 0;
  c->signIn(SignInInteractivity::NoPrompt, [&](SignInStatus) { ++answers; });
  c->reportScore(1, "board", [&](bool) { ++answers; });
  // Destroyed before any frame has run, so both requests are still unanswered. The two seconds of
  // frames that follow give a late answer time to show itself.
  c.reset();
  run(2);
  EXPECT_EQ(answers, 0);
}

}  // namespace
}  // namespace dv::test
