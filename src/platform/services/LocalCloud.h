#pragma once
// A store's cloud on this desktop: one folder holding the accounts, the leaderboards and
// every account's saved games and archives. Each call is one transaction under an exclusive
// file lock on the folder, and every file is written atomically, so several processes (or
// threads, each call opens its own handle) sharing a folder lose nothing.
//
//   accounts.json               every account: id, name
//   device.json                 the account this desktop signed in with last
//   sequence.json               a counter that orders writes (newest first)
//   avatars/<account id>.svg    a picture drawn for each account
//   leaderboards/<hex id>.json  each account's best score on one leaderboard
//   players/<account id>/saves/<name>.json|.bin|.png       saved games: metadata, data, cover
//   players/<account id>/archives/<id>.json|.bin|.<type>   archives: summary, data, cover
//
// Calls are made on the service worker thread; they block on the lock and the disk.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dv::stores {

struct CloudAccount {
  std::string id;
  std::string name;
  std::string avatarPath;  // absolute path of the account's picture
};

struct LeaderboardRow {
  int rank = 0;  // equal scores share a rank
  std::string playerId;
  std::string name;
  int64_t score = 0;
};

struct SavedGameRecord {
  std::string name;
  std::string description;
  int64_t playedTimeMs = 0;
  int64_t modifiedMs = 0;  // Unix time of the last commit
  int64_t version = 0;     // 0 until the first commit
  uint64_t sequence = 0;   // orders commits across the cloud
  std::string coverPath;   // empty without a cover
};

/// What the cloud keeps when a commit finds that someone else committed after it was opened.
enum class ConflictPolicy { LongestPlaytime, MostRecentlySaved };

struct SavedGameChange {
  std::optional<std::string> description;
  std::optional<int64_t> playedTimeMs;
  std::optional<std::string> coverPng;
};

struct CommitOutcome {
  SavedGameRecord record;  // what the cloud holds now
  bool conflict = false;   // another commit came in between
  bool kept = true;        // this commit's data is what the cloud holds
};

struct ArchiveRecord {
  std::string id;
  std::string description;
  int64_t activeTime = 0;
  int64_t progress = 0;
  int64_t modifiedMs = 0;
  uint64_t sequence = 0;
  std::string coverPath;
  std::string coverType;
};

class LocalCloud {
 public:
  explicit LocalCloud(std::string root);
  const std::string& root() const { return root_; }

  /// Saved-game names: 1 to 100 of A-Z a-z 0-9 - . _ ~
  static bool validSavedGameName(const std::string& name);
  /// The stable id of an account name.
  static std::string accountIdFor(const std::string& name);

  // Accounts. Null on a disk error.
  std::optional<CloudAccount> signIn(const std::string& name);
  std::optional<CloudAccount> accountById(const std::string& id);
  /// The account this desktop signed in with last, if any.
  std::optional<CloudAccount> rememberedAccount();
  bool forgetRememberedAccount();

  // Leaderboards.
  /// Keeps the account's best score; false on a disk error.
  bool submitScore(const std::string& leaderboardId, const CloudAccount& account, int64_t score);
  /// Every account's best, best first.
  std::vector<LeaderboardRow> scores(const std::string& leaderboardId);

  // Saved games of one account.
  /// The saved game of that name, made empty when missing; null on a bad name or disk error.
  std::optional<SavedGameRecord> openSavedGame(const std::string& playerId, const std::string& name);
  std::optional<SavedGameRecord> savedGame(const std::string& playerId, const std::string& name);
  std::optional<std::string> savedGameData(const std::string& playerId, const std::string& name);
  /// Writes a commit made on the version the saved game had when it was opened.
  std::optional<CommitOutcome> commitSavedGame(const std::string& playerId, const std::string& name, int64_t openedVersion,
                                               const SavedGameChange& change, const std::string& data, ConflictPolicy policy);
  /// Committed saved games, newest first.
  std::vector<SavedGameRecord> savedGames(const std::string& playerId);

  // Archives of one account.
  std::optional<ArchiveRecord> addArchive(const std::string& playerId, const std::string& data, const std::string& description,
                                          int64_t activeTime, int64_t progress, const std::string& cover,
                                          const std::string& coverType);
  /// Newest first.
  std::vector<ArchiveRecord> archives(const std::string& playerId);
  std::optional<ArchiveRecord> archive(const std::string& playerId, const std::string& id);
  std::optional<std::string> archiveData(const std::string& playerId, const std::string& id);
  bool deleteArchive(const std::string& playerId, const std::string& id);

 private:
  std::string root_;
};

}  // namespace dv::stores
