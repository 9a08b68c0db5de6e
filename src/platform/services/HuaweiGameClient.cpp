/*
 * Acts as a game service client on top of a local cloud folder and a simulated network. A request
 * checks sign-in and game service state on the main thread, draws a delay and outcome from
 * network_, and schedules a worker job that does the folder work on copies. The job hands its
 * result to a Delivery, and there, back on the main thread, the client's state changes and the
 * task's callbacks run. The usual order is signIn, then initGameService, then scores and archives;
 * a call made too early is answered through onFailure.
 */
#include "platform/services/HuaweiGameClient.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/services/LeaderboardScreen.h"
#include "platform/services/ServiceNames.h"
#include "platform/services/SignInPrompt.h"

namespace dv::stores {

namespace {

// Without a default case a compiler can warn when a new code has no text; the return after the
// switch serves values outside the enum.
const char* messageOf(HuaweiErrorCode code) {
  switch (code) {
    case HuaweiErrorCode::NetworkError: return "network unreachable";
    case HuaweiErrorCode::Timeout: return "request timed out";
    case HuaweiErrorCode::SignInCanceled: return "sign-in canceled by the player";
    case HuaweiErrorCode::NotSignedIn: return "not signed in";
    case HuaweiErrorCode::GameServiceNotInitialised: return "game service not initialised";
    case HuaweiErrorCode::ArchiveNotFound: return "archive not found";
    case HuaweiErrorCode::InvalidParameter: return "invalid parameter";
    case HuaweiErrorCode::InternalError: return "internal error";
  }
  return "unknown error";
}

HuaweiError errorOf(HuaweiErrorCode code) { return {code, messageOf(code)}; }

}  // namespace

std::string HuaweiError::describe() const { return fmt::format("{}: {}", number(), message); }

// Members are initialised in the order the class declares them, and cloud_ and network_ read
// config_, so config_ has to be declared ahead of both. The config parameter itself has already
// been moved from by then.
HuaweiGameClient::HuaweiGameClient(ServiceWorker& worker, ServiceConfig config, ScreenLook look)
    : config_(std::move(config)),
      look_(std::move(look)),
      life_(worker),
      cloud_(cloudFolder(config_, kStoreFolder)),
      network_(config_.network, config_.seed) {}

// Destroying life_ lets go of its token, which is what makes pending deliveries and open screens
// skip their callbacks into this client.
HuaweiGameClient::~HuaweiGameClient() = default;

std::string HuaweiGameClient::accountId() const { return account_ ? account_->id : std::string(); }

// Gives the error a failed call would report, not whether one failed: NetworkError when offline,
// Timeout in any other mode. Callers fetch it on the main thread and copy it into the job, so the
// worker need not read network_.
HuaweiError HuaweiGameClient::networkFailure() const {
  return errorOf(network_.mode() == NetworkMode::Offline ? HuaweiErrorCode::NetworkError : HuaweiErrorCode::Timeout);
}

// Sends a refusal along the same worker route as a real answer, so onFailure does not run inside
// the call that was refused.
template <typename T>
void HuaweiGameClient::failLater(const HuaweiTask<T>& task, HuaweiErrorCode code) {
  life_.worker().schedule(0, [deliver = life_.delivery(), onFailure = task.onFailure, code] {
    deliver([onFailure, code] {
      if (onFailure) onFailure(errorOf(code));
    });
  });
}

// Sign-in is checked first, so a client with neither step done reports NotSignedIn. An empty
// result also tells the caller that account_ may be dereferenced.
std::optional<HuaweiErrorCode> HuaweiGameClient::notReady(bool needsGameService) const {
  if (!account_) return HuaweiErrorCode::NotSignedIn;
  if (needsGameService && !gameReady_) return HuaweiErrorCode::GameServiceNotInitialised;
  return std::nullopt;
}

// Tries the remembered account first and asks for a name only when there is none. The name comes
// from the configured answer or from the prompt, and finishSignIn completes the work.
void HuaweiGameClient::signIn(HuaweiTask<HuaweiAccount> task) {
  CallOutcome o = network_.serviceCall();
  HuaweiError failure = networkFailure();
  // The worker part uses just the captured copies; this is carried along for the inner lambda,
  // which the delivery skips once the client is gone.
  life_.worker().schedule(o.delay, [this, deliver = life_.delivery(), task, failed = o.failed, failure, cloud = cloud_]() mutable {
    if (failed) {
      deliver([task, failure] {
        if (task.onFailure) task.onFailure(failure);
      });
      return;
    }
    std::optional<CloudAccount> remembered = cloud.rememberedAccount();
    deliver([this, task, remembered] {
      if (remembered) {
        account_ = remembered;
        if (task.onSuccess) task.onSuccess({remembered->id, remembered->name, "file://" + remembered->avatarPath});
        return;
      }
      std::string suggested = config_.loginName.empty() ? defaultLoginName() : config_.loginName;
      // A configured answer takes the prompt's place: accepting signs in under the suggested name,
      // and refusing passes no name, which finishSignIn reports as canceled.
      if (config_.prompt == PromptAnswer::Accept) return finishSignIn(suggested, task);
      if (config_.prompt == PromptAnswer::Refuse) return finishSignIn(std::nullopt, task);
      // A second prompt is not stacked on the first; this request fails at once, with its own
      // message under the canceled code.
      if (SignInPrompt::shown()) {
        if (task.onFailure) task.onFailure({HuaweiErrorCode::SignInCanceled, "a sign-in is already on screen"});
        return;
      }
      SignInPrompt::open(kStoreTitle, suggested, look_, [this, alive = life_.handle(), task](std::optional<std::string> name) {
        // The prompt belongs to the screen and may be answered after the client has gone, so the
        // handle is tested before any member is used.
        if (!alive.expired()) finishSignIn(std::move(name), task);
      });
    });
  });
}

// Takes the chosen name, or nothing when the player declined. Signing in is a service call of its
// own, so a first sign-in waits for two delays and can still fail here after the account lookup
// succeeded.
void HuaweiGameClient::finishSignIn(std::optional<std::string> name, HuaweiTask<HuaweiAccount> task) {
  if (!name) {
    if (task.onFailure) task.onFailure(errorOf(HuaweiErrorCode::SignInCanceled));
    return;
  }
  CallOutcome o = network_.serviceCall();
  HuaweiError failure = networkFailure();
  life_.worker().schedule(o.delay, [this, deliver = life_.delivery(), task, name = *name, failed = o.failed, failure, cloud = cloud_]() mutable {
    // A failed call skips the cloud, so it does not sign anyone in there. An empty account can
    // therefore mean two things, and failed tells them apart when the error is chosen.
    std::optional<CloudAccount> account = failed ? std::nullopt : cloud.signIn(name);
    deliver([this, task, account, failed, failure] {
      if (!account) {
        if (task.onFailure) task.onFailure(failed ? failure : errorOf(HuaweiErrorCode::InternalError));
        return;
      }
      account_ = account;
      if (task.onSuccess) task.onSuccess({account->id, account->name, "file://" + account->avatarPath});
    });
  });
}

void HuaweiGameClient::initGameService(HuaweiTask<HuaweiDone> task) {
  // Passes false because the game service cannot be required by the call that starts it; being
  // signed in is enough.
  if (auto code = notReady(false)) return failLater(task, *code);
  CallOutcome o = network_.serviceCall();
  HuaweiError failure = networkFailure();
  life_.worker().schedule(o.delay, [this, deliver = life_.delivery(), task, failed = o.failed, failure] {
    deliver([this, task, failed, failure] {
      if (failed) {
        if (task.onFailure) task.onFailure(failure);
        return;
      }
      // Set on the main thread, where notReady reads it, and before onSuccess, so that callback
      // can already submit scores or list archives.
      gameReady_ = true;
      if (task.onSuccess) task.onSuccess({});
    });
  });
}

void HuaweiGameClient::submitScore(const std::string& leaderboardId, int64_t score, HuaweiTask<HuaweiDone> task) {
  if (auto code = notReady(true)) return failLater(task, *code);
  if (leaderboardId.empty()) return failLater(task, HuaweiErrorCode::InvalidParameter);
  CallOutcome o = network_.serviceCall();
  HuaweiError failure = networkFailure();
  life_.worker().schedule(o.delay, [deliver = life_.delivery(), task, leaderboardId, score, failed = o.failed, failure, cloud = cloud_,
                                    account = *account_]() mutable {
    bool ok = !failed && cloud.submitScore(leaderboardId, account, score);
    deliver([task, ok, failed, failure] {
      if (ok) {
        if (task.onSuccess) task.onSuccess({});
      } else if (task.onFailure) {
        task.onFailure(failed ? failure : errorOf(HuaweiErrorCode::InternalError));
      }
    });
  });
}

// Loads the rows on the worker and opens the screen on the main thread. The player's own id is
// captured at the time of the call and passed on with the rows.
void HuaweiGameClient::showLeaderboard(const std::string& leaderboardId, HuaweiTask<HuaweiDone> task) {
  if (auto code = notReady(true)) return failLater(task, *code);
  CallOutcome o = network_.serviceCall();
  HuaweiError failure = networkFailure();
  life_.worker().schedule(o.delay, [this, deliver = life_.delivery(), task, leaderboardId, failed = o.failed, failure, cloud = cloud_,
                                    own = account_->id]() mutable {
    if (failed) {
      deliver([task, failure] {
        if (task.onFailure) task.onFailure(failure);
      });
      return;
    }
    std::vector<LeaderboardRow> rows = cloud.scores(leaderboardId);
    deliver([this, task, rows = std::move(rows), own]() mutable {
      // Success is reported from the callback given to the screen, not when the rows arrive. That
      // callback does not pass through a Delivery, so it tests the handle itself.
      LeaderboardScreen::open(texts::kLeaderboardTitle, std::move(rows), own, look_, [alive = life_.handle(), task] {
        if (!alive.expired() && task.onSuccess) task.onSuccess({});
      });
    });
  });
}

void HuaweiGameClient::addArchive(std::string data, ArchiveSummaryUpdate summary, bool allowCache, HuaweiTask<ArchiveRecord> task) {
  if (auto code = notReady(true)) return failLater(task, *code);
  CallOutcome o = network_.serviceCall();
  // A desktop keeps no offline cache: the archive goes to the cloud whether or not caching is
  // allowed.
  (void)allowCache;
  HuaweiError failure = networkFailure();
  life_.worker().schedule(o.delay, [this, deliver = life_.delivery(), task, data = std::move(data), summary = std::move(summary),
                                    failed = o.failed, failure, cloud = cloud_, id = account_->id]() mutable {
    std::optional<ArchiveRecord> record =
        failed ? std::nullopt
               : cloud.addArchive(id, data, summary.description, summary.activeTime, summary.currentProgress, summary.coverBytes,
                                  summary.coverImageType);
    deliver([this, task, record, failed, failure] {
      if (record) {
        // The cached list lacks the new archive; dropping it makes the next list request go to the
        // cloud, even without realTime.
        cachedList_.reset();
        if (task.onSuccess) task.onSuccess(*record);
      } else if (task.onFailure) {
        task.onFailure(failed ? failure : errorOf(HuaweiErrorCode::InternalError));
      }
    });
  });
}

void HuaweiGameClient::getArchiveSummaryList(bool realTime, HuaweiTask<std::vector<ArchiveRecord>> task) {
  if (auto code = notReady(true)) return failLater(task, *code);
  // The cached answer makes no service call, so it has no network delay and cannot fail, but it
  // still travels through the worker. An empty list counts as cached too, since the test is
  // whether a list is held, not whether it has entries.
  if (!realTime && cachedList_) {
    life_.worker().schedule(0, [deliver = life_.delivery(), task, list = *cachedList_] {
      deliver([task, list] {
        if (task.onSuccess) task.onSuccess(list);
      });
    });
    return;
  }
  CallOutcome o = network_.serviceCall();
  HuaweiError failure = networkFailure();
  life_.worker().schedule(o.delay, [this, deliver = life_.delivery(), task, failed = o.failed, failure, cloud = cloud_,
                                    id = account_->id]() mutable {
    if (failed) {
      deliver([task, failure] {
        if (task.onFailure) task.onFailure(failure);
      });
      return;
    }
    std::vector<ArchiveRecord> list = cloud.archives(id);
    deliver([this, task, list = std::move(list)] {
      // Stored for realTime requests as well, so a later cached request gets the newest list
      // fetched.
      cachedList_ = list;
      if (task.onSuccess) task.onSuccess(list);
    });
  });
}

// Fetches the list, then opens the screen with callbacks for choosing and deleting. The options
// and callbacks are captured by value because the list arrives after this method has returned.
void HuaweiGameClient::showArchiveListUi(ArchiveListScreen::Options options, std::function<void(ArchiveListChoice)> choice) {
  auto onList = [this, options, choice, alive = life_.handle()](const std::vector<ArchiveRecord>& list) {
    // The delete callback has to exist before the screen it updates, so both share this holder,
    // which is filled once open has returned.
    auto screen = std::make_shared<Ref<ArchiveListScreen>>();
    auto onChoice = [alive, choice](ArchiveListChoice c) {
      if (!alive.expired() && choice) choice(std::move(c));
    };
    auto onDelete = [this, alive, screen](const std::string& archiveId) {
      if (alive.expired() || !account_) return;
      CallOutcome o = network_.serviceCall();
      life_.worker().schedule(o.delay, [this, deliver = life_.delivery(), failed = o.failed, cloud = cloud_, id = account_->id, archiveId,
                                        screen]() mutable {
        bool deleted = !failed && cloud.deleteArchive(id, archiveId);
        deliver([this, deleted, archiveId, screen] {
          // On failure the archive stays listed and the player's choice callback is not called; a
          // warning in the log is the only sign.
          if (!deleted) {
            log::warn("archives: an archive could not be deleted");
            return;
          }
          cachedList_.reset();
          // The player may have closed the screen while the deletion was running, so the reference
          // is tested before use.
          if (ArchiveListScreen* s = screen->get()) s->removeArchive(archiveId);
        });
      });
    };
    screen->reset(ArchiveListScreen::open(list, options, look_, onChoice, onDelete));
  };
  // Asks for a fresh list, past the cache. The choice callback has no way to carry an error, so a
  // failed request, including one made before sign-in, reaches the caller as Closed.
  getArchiveSummaryList(true, {onList, [choice](const HuaweiError&) {
                                 if (choice) choice({ArchiveListChoice::Kind::Closed, {}});
                               }});
}

void HuaweiGameClient::loadArchiveDetails(const std::string& archiveId, int conflictPolicy, HuaweiTask<HuaweiArchive> task) {
  if (auto code = notReady(true)) return failLater(task, *code);
  // A policy other than 0 or 1 is refused before any service call is made.
  if (conflictPolicy != 0 && conflictPolicy != 1) return failLater(task, HuaweiErrorCode::InvalidParameter);
  CallOutcome o = network_.serviceCall();
  HuaweiError failure = networkFailure();
  life_.worker().schedule(o.delay, [deliver = life_.delivery(), task, archiveId, failed = o.failed, failure, cloud = cloud_,
                                    id = account_->id]() mutable {
    std::optional<HuaweiArchive> archive;
    if (!failed) {
      std::optional<ArchiveRecord> summary = cloud.archive(id, archiveId);
      // The data is read only when the summary was found, and the archive is built only from both.
      // If either is missing after a call that went through, the task fails with ArchiveNotFound;
      // a failed call reports the network error instead.
      std::optional<std::string> data = summary ? cloud.archiveData(id, archiveId) : std::nullopt;
      if (summary && data) archive = HuaweiArchive{*summary, *data};
    }
    deliver([task, archive, failed, failure] {
      if (archive) {
        if (task.onSuccess) task.onSuccess(*archive);
      } else if (task.onFailure) {
        task.onFailure(failed ? failure : errorOf(HuaweiErrorCode::ArchiveNotFound));
      }
    });
  });
}

}  // namespace dv::stores
