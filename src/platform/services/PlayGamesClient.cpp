/*
 * A store client played out on this desktop: sign-in, leaderboards, saved games and a review
 * request, answered from a LocalCloud folder with delays and failures drawn from
 * NetworkConditions. A request typically checks its preconditions, draws its outcome, schedules
 * the disk work on the service worker and hands the result to deliver, where fields change and
 * done is called. The worker lambdas use copies taken at call time, such as the cloud, the account
 * id and the failure flag, and leave the client's fields alone. Saved games need an order of
 * calls: initialise with them enabled, sign in, open by name, then read or commit.
 */
#include "platform/services/PlayGamesClient.h"

#include "platform/core/Log.h"
#include "platform/services/LeaderboardScreen.h"
#include "platform/services/ReviewScreen.h"
#include "platform/services/SavedGameChooser.h"
#include "platform/services/ServiceNames.h"
#include "platform/services/SignInPrompt.h"

namespace dv::stores {

// The parameter is moved from first, so cloud_ and network_ read the member config_; it must stay
// declared before them in the class, since members are built in declaration order.
PlayGamesClient::PlayGamesClient(ServiceWorker& worker, ServiceConfig config, ScreenLook look)
    : config_(std::move(config)),
      look_(std::move(look)),
      life_(worker),
      cloud_(cloudFolder(config_, kStoreFolder)),
      network_(config_.network, config_.seed) {}

PlayGamesClient::~PlayGamesClient() = default;

void PlayGamesClient::trace(const char* what, const char* status) const {
  if (debugLog_) log::debug("play games: {}: {}", what, status);
}

// signIn answers DeveloperError until this has run, and savedGames_ decides whether saved games
// can be opened or chosen.
void PlayGamesClient::initialise(PlayGamesConfiguration configuration) {
  initialised_ = true;
  savedGames_ = configuration.savedGamesEnabled;
  trace("initialise", savedGames_ ? "saved games on" : "saved games off");
}

std::string PlayGamesClient::displayName() const { return account_ ? account_->name : std::string(); }
std::string PlayGamesClient::avatarAddress() const { return account_ ? "file://" + account_->avatarPath : std::string(); }
std::string PlayGamesClient::playerId() const { return account_ ? account_->id : std::string(); }

// Callers take this when the request is made, so a mode change during the delay does not alter the
// reported reason. A failure on a flaky network counts as a timeout.
SavedGameStatus PlayGamesClient::failureStatus() const {
  return network_.mode() == NetworkMode::Offline ? SavedGameStatus::NetworkError : SavedGameStatus::TimeoutError;
}

void PlayGamesClient::signIn(SignInInteractivity interactivity, std::function<void(SignInStatus)> done) {
  Delivery deliver = life_.delivery();
  if (!initialised_) {
    trace("sign-in", "not initialised");
    // Even an immediate refusal goes through the worker and deliver, so done is not run from
    // inside signIn.
    life_.worker().schedule(0, [deliver, done] { deliver([done] { if (done) done(SignInStatus::DeveloperError); }); });
    return;
  }
  // Delay and failure are drawn before scheduling, which keeps network_ and its random generator
  // off the worker thread.
  CallOutcome o = network_.serviceCall();
  life_.worker().schedule(o.delay, [this, deliver, done, interactivity, failed = o.failed, cloud = cloud_]() mutable {
    // A failed request ends here, without falling through to the prompt.
    if (failed) {
      deliver([done] { if (done) done(SignInStatus::NetworkError); });
      return;
    }
    std::optional<CloudAccount> remembered = cloud.rememberedAccount();
    deliver([this, done, interactivity, remembered] {
      if (remembered) {
        account_ = remembered;
        trace("sign-in", "success");
        if (done) done(SignInStatus::Success);
      } else {
        afterSilentSignIn(interactivity, done);
      }
    });
  });
}

void PlayGamesClient::afterSilentSignIn(SignInInteractivity interactivity, std::function<void(SignInStatus)> done) {
  if (account_) {  // another sign-in finished meanwhile
    if (done) done(SignInStatus::Success);
    return;
  }
  // CanPromptAlways ignores an earlier refusal, CanPromptOnce respects it, and other values leave
  // the prompt closed. Signing out does not clear promptRefused_.
  bool mayPrompt = interactivity == SignInInteractivity::CanPromptAlways ||
                   (interactivity == SignInInteractivity::CanPromptOnce && !promptRefused_);
  if (!mayPrompt) {
    trace("sign-in", "needs the prompt");
    if (done) done(SignInStatus::UiSignInRequired);
    return;
  }
  std::string suggested = config_.loginName.empty() ? defaultLoginName() : config_.loginName;
  // Accept and Refuse answer in the player's place without opening a window; Accept signs in under
  // the suggested name.
  switch (config_.prompt) {
    case PromptAnswer::Accept:
      answerPrompt(suggested, done);
      return;
    case PromptAnswer::Refuse:
      answerPrompt(std::nullopt, done);
      return;
    case PromptAnswer::Ask:
      break;
  }
  if (SignInPrompt::shown()) {
    // One prompt at a time: a second request waits for the player's answer to the first.
    if (done) done(SignInStatus::UiSignInRequired);
    return;
  }
  SignInPrompt::open(kStoreTitle, suggested, look_, [this, alive = life_.handle(), done](std::optional<std::string> name) {
    // The prompt may outlast this client, so the handle is tested before anything reaches through
    // this.
    if (!alive.expired()) answerPrompt(std::move(name), done);
  });
}

// No name means the player refused. With a name this makes a second network call after the silent
// attempt, so on a flaky network, where each call fails with probability 0.35, both get through
// about 42% of the time (0.65 x 0.65).
void PlayGamesClient::answerPrompt(std::optional<std::string> name, std::function<void(SignInStatus)> done) {
  if (!name) {
    promptRefused_ = true;
    trace("sign-in", "refused");
    if (done) done(SignInStatus::Canceled);
    return;
  }
  CallOutcome o = network_.serviceCall();
  life_.worker().schedule(o.delay, [this, deliver = life_.delivery(), done, name = *name, failed = o.failed, cloud = cloud_]() mutable {
    std::optional<CloudAccount> account = failed ? std::nullopt : cloud.signIn(name);
    deliver([this, done, account, failed] {
      // A failed attempt leaves account_ as it was.
      if (account) account_ = account;
      trace("sign-in", account ? "success" : "failed");
      // No account although the network call went through means the cloud could not sign the name
      // in, and that is reported as DeveloperError.
      if (done) done(account ? SignInStatus::Success : failed ? SignInStatus::NetworkError : SignInStatus::DeveloperError);
    });
  });
}

void PlayGamesClient::signOut(std::function<void()> done) {
  // The fields are cleared at once, before the worker runs, so requests made after this call are
  // already refused as signed out. The versions in opened_ belong to the departing account and go
  // with it.
  account_.reset();
  opened_.clear();
  life_.worker().schedule(0, [deliver = life_.delivery(), done, cloud = cloud_]() mutable {
    cloud.forgetRememberedAccount();
    deliver([done] { if (done) done(); });
  });
}

void PlayGamesClient::showLeaderboardUi(const std::string& leaderboardId, std::function<void(UiStatus)> done) {
  Delivery deliver = life_.delivery();
  if (!account_) {
    life_.worker().schedule(0, [deliver, done] { deliver([done] { if (done) done(UiStatus::NotAuthorized); }); });
    return;
  }
  CallOutcome o = network_.serviceCall();
  // own is the id at call time, so the screen gets the player who asked even if the account
  // changes during the delay.
  life_.worker().schedule(o.delay, [this, deliver, done, leaderboardId, failed = o.failed, cloud = cloud_, own = account_->id]() mutable {
    if (failed) {
      deliver([done] { if (done) done(UiStatus::NetworkError); });
      return;
    }
    std::vector<LeaderboardRow> rows = cloud.scores(leaderboardId);
    deliver([this, done, rows = std::move(rows), own]() mutable {
      trace("leaderboard", "shown");
      // Success is not reported when the screen appears; done waits for the screen's own callback,
      // and is dropped if the client has gone by then.
      LeaderboardScreen::open(texts::kLeaderboardTitle, std::move(rows), own, look_, [alive = life_.handle(), done] {
        if (!alive.expired() && done) done(UiStatus::Closed);
      });
    });
  });
}

void PlayGamesClient::reportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
  Delivery deliver = life_.delivery();
  if (!account_) {
    life_.worker().schedule(0, [deliver, done] { deliver([done] { if (done) done(false); }); });
    return;
  }
  CallOutcome o = network_.serviceCall();
  // The account is copied, so the score goes to whoever was signed in when it was reported.
  life_.worker().schedule(o.delay, [this, deliver, done, leaderboardId, score, failed = o.failed, cloud = cloud_, account = *account_]() mutable {
    // A failed call stops before submitScore and writes nothing. True means the cloud took the
    // score, not that it is a new best.
    bool ok = !failed && cloud.submitScore(leaderboardId, account, score);
    deliver([this, done, ok] {
      trace("report score", ok ? "success" : "failed");
      if (done) done(ok);
    });
  });
}

void PlayGamesClient::openWithAutomaticConflictResolution(const std::string& name, ConflictPolicy policy,
                                                          std::function<void(SavedGameStatus, SavedGameRecord)> done) {
  Delivery deliver = life_.delivery();
  // Capturing by reference is fine here because fail runs before this method returns; the lambda
  // it schedules holds copies.
  auto fail = [&](SavedGameStatus status) {
    life_.worker().schedule(0, [deliver, done, status] { deliver([done, status] { if (done) done(status, {}); }); });
  };
  if (!account_) return fail(SavedGameStatus::AuthenticationError);
  if (!savedGames_) return fail(SavedGameStatus::InternalError);
  // Checked before any network draw: "slot-1" passes, "slot 1" is refused for its space.
  if (!LocalCloud::validSavedGameName(name)) return fail(SavedGameStatus::BadInputError);
  CallOutcome o = network_.serviceCall();
  SavedGameStatus failure = failureStatus();
  life_.worker().schedule(o.delay, [this, deliver, done, name, policy, failed = o.failed, failure, cloud = cloud_, id = account_->id]() mutable {
    std::optional<SavedGameRecord> record = failed ? std::nullopt : cloud.openSavedGame(id, name);
    deliver([this, done, record, policy, failed, failure] {
      if (!record) {
        trace("open saved game", "failed");
        if (done) done(failed ? failure : SavedGameStatus::InternalError, {});
        return;
      }
      // Remembers the version the caller saw, for commitUpdate to hand back later. If this is 3
      // and another process commits version 4 meanwhile, the commit still names 3, which is how
      // the cloud can tell there was a conflict. Opening the same name again replaces the entry.
      opened_[record->name] = {record->version, policy};
      trace("open saved game", "success");
      if (done) done(SavedGameStatus::Success, *record);
    });
  });
}

void PlayGamesClient::commitUpdate(const SavedGameRecord& opened, const SavedGameChange& change, std::string data,
                                   std::function<void(SavedGameStatus, SavedGameRecord)> done) {
  Delivery deliver = life_.delivery();
  auto fail = [&](SavedGameStatus status) {
    life_.worker().schedule(0, [deliver, done, status] { deliver([done, status] { if (done) done(status, {}); }); });
  };
  if (!account_) return fail(SavedGameStatus::AuthenticationError);
  // Only the name is taken from the caller's record; the version and policy come from opened_, so
  // a stale or edited record cannot change them.
  auto it = opened_.find(opened.name);
  if (it == opened_.end()) return fail(SavedGameStatus::BadInputError);  // not open, or committed already
  Opened handle = it->second;
  // An open is good for one commit. It is used up before the outcome is known, so after a network
  // failure the game must be opened again. The entry was copied first because erase invalidates
  // the iterator.
  opened_.erase(it);
  CallOutcome o = network_.serviceCall();
  SavedGameStatus failure = failureStatus();
  life_.worker().schedule(o.delay, [this, deliver, done, name = opened.name, handle, change, data = std::move(data), failed = o.failed,
                                    failure, cloud = cloud_, id = account_->id]() mutable {
    std::optional<CommitOutcome> out = failed ? std::nullopt : cloud.commitSavedGame(id, name, handle.version, change, data, handle.policy);
    deliver([this, done, out, failed, failure] {
      trace("commit saved game", out ? (out->conflict ? "success after a conflict" : "success") : "failed");
      if (!out) {
        if (done) done(failed ? failure : SavedGameStatus::InternalError, {});
      } else if (done) {
        // A conflict still counts as success. The record is what the cloud holds now, which under
        // the policy may be the other commit's, so the caller should go by it rather than by what
        // it sent.
        done(SavedGameStatus::Success, out->record);
      }
    });
  });
}

void PlayGamesClient::readBinaryData(const SavedGameRecord& opened, std::function<void(SavedGameStatus, std::string)> done) {
  Delivery deliver = life_.delivery();
  auto fail = [&](SavedGameStatus status) {
    life_.worker().schedule(0, [deliver, done, status] { deliver([done, status] { if (done) done(status, {}); }); });
  };
  if (!account_) return fail(SavedGameStatus::AuthenticationError);
  // Reading leaves the entry in place, so a game can be read repeatedly before its commit; after
  // the commit it must be opened again.
  if (!opened_.count(opened.name)) return fail(SavedGameStatus::BadInputError);
  CallOutcome o = network_.serviceCall();
  SavedGameStatus failure = failureStatus();
  life_.worker().schedule(o.delay, [this, deliver, done, name = opened.name, failed = o.failed, failure, cloud = cloud_, id = account_->id]() mutable {
    std::optional<std::string> data;
    if (!failed) {
      // A saved game opened but never committed reads as empty.
      data = cloud.savedGameData(id, name);
      // Opening tells a game without data from one the cloud cannot reach: if this fails too, data
      // stays null and an error is reported.
      if (!data && cloud.openSavedGame(id, name)) data = std::string();
    }
    deliver([this, done, data, failed, failure] {
      trace("read saved game", data ? "success" : "failed");
      // An empty string comes with both an error and a game without data, so only the status tells
      // them apart.
      if (done) done(data ? SavedGameStatus::Success : failed ? failure : SavedGameStatus::InternalError, data.value_or(std::string()));
    });
  });
}

void PlayGamesClient::showSelectSavedGameUi(const std::string& title, int maxDisplayed,
                                            std::function<void(SelectUiStatus, SavedGameRecord)> done) {
  Delivery deliver = life_.delivery();
  if (!account_ || !savedGames_) {
    // With an account present, the reason for refusing must be that saved games are off.
    SelectUiStatus status = account_ ? SelectUiStatus::InternalError : SelectUiStatus::AuthenticationError;
    life_.worker().schedule(0, [deliver, done, status] { deliver([done, status] { if (done) done(status, {}); }); });
    return;
  }
  CallOutcome o = network_.serviceCall();
  life_.worker().schedule(o.delay, [this, deliver, done, title, maxDisplayed, failed = o.failed, cloud = cloud_, id = account_->id]() mutable {
    if (failed) {
      deliver([done] { if (done) done(SelectUiStatus::TimeoutError, {}); });
      return;
    }
    // Lists committed games only, so one that was opened but never committed is not offered.
    std::vector<SavedGameRecord> games = cloud.savedGames(id);
    deliver([this, done, title, maxDisplayed, games = std::move(games)]() mutable {
      SavedGameChooser::open(title, std::move(games), maxDisplayed, look_,
                             [alive = life_.handle(), done](std::optional<SavedGameRecord> chosen) {
                               if (alive.expired() || !done) return;
                               // Choosing does not open: the record is not entered in opened_, so
                               // the caller must open it by name before reading or committing.
                               if (chosen)
                                 done(SelectUiStatus::SavedGameSelected, *chosen);
                               else
                                 done(SelectUiStatus::UserClosedUi, {});
                             });
    });
  });
}

// Needs neither an account nor initialise; only the network can stop the screen from opening.
void PlayGamesClient::requestReview(const std::string& appTitle, std::function<void(ReviewStatus, int)> done) {
  CallOutcome o = network_.serviceCall();
  life_.worker().schedule(o.delay, [this, deliver = life_.delivery(), done, appTitle, failed = o.failed] {
    deliver([this, done, appTitle, failed] {
      if (failed) {
        trace("review", "request failed");
        if (done) done(ReviewStatus::NetworkError, 0);
        return;
      }
      ReviewScreen::open(appTitle, look_, [alive = life_.handle(), done](int stars) {
        if (alive.expired() || !done) return;
        // Zero stars means the screen was closed without a rating; 4 gives Submitted with 4.
        done(stars > 0 ? ReviewStatus::Submitted : ReviewStatus::Dismissed, stars);
      });
    });
  });
}

}  // namespace dv::stores
