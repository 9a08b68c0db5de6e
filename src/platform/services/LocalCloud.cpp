/*
 * Keeps accounts, leaderboards, saved games and archives as files below one root folder, with JSON
 * metadata beside separate data and cover files. A call locks the folder, reads the JSON it needs,
 * and writes changed files back whole. One counter shared by all accounts numbers the writes; it
 * orders the lists, settles equal scores and supplies archive ids. A saved game or archive exists
 * only while its metadata file does, which fixes the order in which files are written and removed.
 */
#include "platform/services/LocalCloud.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/services/CloudKeys.h"
#include "platform/storage/AtomicFile.h"

namespace dv::stores {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace cloudkeys;

namespace {

constexpr size_t kMaxNameLength = 100;

/// Holds the cloud folder's lock for one transaction. Each holder opens its own handle, so
/// threads of one process exclude each other as processes do.
class CloudLock {
 public:
  // Waits until the lock is free. On failure fd_ stays at or returns to -1, and held() tells the
  // caller. The lock belongs to the opened handle, not to the thread, so code that holds one
  // CloudLock must not create a second for the same folder: it would wait for itself forever.
  explicit CloudLock(const std::string& root) {
    std::error_code ec;
    fs::create_directories(root, ec);
    fd_ = ::open((fs::path(root) / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      log::warn("cloud: cannot open the lock file of the cloud folder");
      return;
    }
    // A signal can interrupt the wait with EINTR, which is no failure, so the lock is tried again.
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        log::warn("cloud: cannot lock the cloud folder");
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~CloudLock() {
    if (fd_ >= 0) {
      ::flock(fd_, LOCK_UN);
      ::close(fd_);
    }
  }
  CloudLock(const CloudLock&) = delete;
  CloudLock& operator=(const CloudLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Mixes the bytes into 64 bits, with the multiplication wrapping on overflow. Account ids come
// from this value, so changing either constant would give existing names new ids and cut them off
// from their stored scores, saves and archives.
uint64_t fnv1a(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Two lowercase digits per byte turn a free-form leaderboard id into a usable file name: "a/b"
// becomes 612f62, with no separator left. Different ids give different names.
std::string hex(const std::string& text) {
  std::string out;
  for (unsigned char c : text) out += fmt::format("{:02x}", c);
  return out;
}

int64_t unixMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The fallback also sets the expected type: with an object as fallback, a file that holds an array
// counts as empty. A file that cannot be read gives the fallback without a log line.
json readJson(const fs::path& path, json fallback) {
  auto text = storage::readWhole(path.string());
  if (!text) return fallback;
  // The false turns parse exceptions off; bad text comes back as a discarded value instead.
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded() || j.type() != fallback.type()) {
    // File names hold account and leaderboard ids, which stay out of the log.
    log::warn("cloud: a file of the cloud folder is unreadable and counts as empty");
    return fallback;
  }
  return j;
}

bool writeBytes(const fs::path& path, const std::string& bytes) {
  if (!storage::writeAtomically(path.string(), bytes)) {
    // The path and the storage's message name ids; the log gets neither.
    log::warn("cloud: a write to the cloud folder failed; the old copy is kept");
    return false;
  }
  return true;
}

bool writeJson(const fs::path& path, const json& j) { return writeBytes(path, j.dump(1)); }

/// Next value of the cloud-wide write counter (under the lock).
uint64_t nextSequence(const fs::path& root) {
  // Without a counter file the first caller gets 1 and 2 is stored for the next.
  json seq = readJson(root / kSequenceFile, json::object());
  uint64_t n = seq.value(kNext, uint64_t{1});
  seq[kNext] = n + 1;
  writeJson(root / kSequenceFile, seq);
  return n;
}

/// A 5 x 5 mirrored pattern in a colour of the account's own, on a light disc.
std::string avatarSvg(const std::string& id) {
  uint64_t h = fnv1a(id + "#avatar");
  int hue = static_cast<int>(h % 360);
  std::string cells;
  for (int row = 0; row < 5; ++row) {
    // Only columns 0 to 2 take bits from the hash, 15 in all, from bit 8 up to bit 22 for row 4,
    // column 2. Columns 3 and 4 are their mirror images.
    for (int col = 0; col < 3; ++col) {
      bool on = (h >> (8 + row * 3 + col)) & 1u;
      if (!on) continue;
      // Column 0 is drawn at x 68 and 164, so the pattern spans 68 to 188 and centres on 128. The
      // middle column mirrors onto itself, and the check below keeps it from being drawn twice.
      for (int x : {col, 4 - col}) {
        if (col == 2 && x != col) continue;
        cells += fmt::format(R"(<rect x="{}" y="{}" width="24" height="24" rx="3"/>)", 68 + x * 24, 68 + row * 24);
      }
    }
  }
  return fmt::format(
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">)svg"
      R"svg(<circle cx="128" cy="128" r="124" fill="hsl({},45%,90%)"/>)svg"
      R"svg(<circle cx="128" cy="128" r="124" fill="none" stroke="hsl({},55%,40%)" stroke-width="6"/>)svg"
      R"svg(<g fill="hsl({},60%,42%)">{}</g></svg>)svg",
      hue, hue, hue, cells);
}

// The cover is stored as a yes or no, not as a path. savedGameFrom rebuilds the path from the
// folder and the name, so the cloud folder can be moved.
json savedGameJson(const SavedGameRecord& r) {
  return {{kName, r.name},       {kDescription, r.description}, {kPlayedTimeMs, r.playedTimeMs}, {kModifiedMs, r.modifiedMs},
          {kVersion, r.version}, {kSequence, r.sequence},       {kCover, !r.coverPath.empty()}};
}

SavedGameRecord savedGameFrom(const json& j, const fs::path& dir) {
  SavedGameRecord r;
  r.name = j.value(kName, "");
  r.description = j.value(kDescription, "");
  r.playedTimeMs = j.value(kPlayedTimeMs, int64_t{0});
  r.modifiedMs = j.value(kModifiedMs, int64_t{0});
  r.version = j.value(kVersion, int64_t{0});
  r.sequence = j.value(kSequence, uint64_t{0});
  if (j.value(kCover, false)) r.coverPath = (dir / (r.name + kPng)).string();
  return r;
}

json archiveJson(const ArchiveRecord& r) {
  return {{kId, r.id},           {kDescription, r.description}, {kActiveTime, r.activeTime}, {kProgress, r.progress},
          {kModifiedMs, r.modifiedMs}, {kSequence, r.sequence},   {kCoverType, r.coverType}, {kCover, !r.coverPath.empty()}};
}

ArchiveRecord archiveFrom(const json& j, const fs::path& dir) {
  ArchiveRecord r;
  r.id = j.value(kId, "");
  r.description = j.value(kDescription, "");
  r.activeTime = j.value(kActiveTime, int64_t{0});
  r.progress = j.value(kProgress, int64_t{0});
  r.modifiedMs = j.value(kModifiedMs, int64_t{0});
  r.sequence = j.value(kSequence, uint64_t{0});
  r.coverType = j.value(kCoverType, "");
  // The file extension is the stored cover type: id 0000000042 with type png gives 0000000042.png.
  // Without a cover the path stays empty, which deleteArchive relies on.
  if (j.value(kCover, false)) r.coverPath = (dir / (r.id + "." + r.coverType)).string();
  return r;
}

// The id becomes part of a file path, so only digits pass. Twenty digits are enough for the
// largest 64-bit counter value.
bool validArchiveId(const std::string& id) {
  return !id.empty() && id.size() <= 20 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

LocalCloud::LocalCloud(std::string root) : root_(std::move(root)) {}

// The name is used directly as a file name, so separators and spaces are refused, as are the two
// special directory names. The length limit leaves room for the endings added to it.
bool LocalCloud::validSavedGameName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
  }) && name != "." && name != "..";
}

// The id depends on the name alone, so signing in again with the same name finds the same account.
// It is the letter p and 16 hex digits, zero-padded.
std::string LocalCloud::accountIdFor(const std::string& name) { return fmt::format("p{:016x}", fnv1a(name)); }

std::optional<CloudAccount> LocalCloud::signIn(const std::string& name) {
  if (name.empty()) return std::nullopt;
  CloudLock lock(root_);
  if (!lock.held()) return std::nullopt;
  fs::path root(root_);
  CloudAccount account{accountIdFor(name), name, (root / kAvatars / (accountIdFor(name) + kSvg)).string()};
  json accounts = readJson(root / kAccountsFile, json::object());
  // A known account is left as it is, and the file is rewritten only for a new one.
  if (!accounts.contains(account.id)) {
    accounts[account.id] = {{kName, name}};
    if (!writeJson(root / kAccountsFile, accounts)) return std::nullopt;
  }
  std::error_code ec;
  if (!fs::exists(account.avatarPath, ec) && !writeBytes(account.avatarPath, avatarSvg(account.id))) return std::nullopt;
  // Written last, so the device remembers an account only after its entry and avatar are in place.
  // rememberedAccount reads this file.
  if (!writeJson(root / kDeviceFile, json{{kAccount, account.id}})) return std::nullopt;
  return account;
}

std::optional<CloudAccount> LocalCloud::accountById(const std::string& id) {
  CloudLock lock(root_);
  fs::path root(root_);
  json accounts = readJson(root / kAccountsFile, json::object());
  auto it = accounts.find(id);
  if (it == accounts.end() || !it->is_object()) return std::nullopt;
  return CloudAccount{id, it->value(kName, ""), (root / kAvatars / (id + kSvg)).string()};
}

std::optional<CloudAccount> LocalCloud::rememberedAccount() {
  std::string id;
  {
    // The block ends the lock before accountById takes its own; nested, the second would wait for
    // the first forever.
    CloudLock lock(root_);
    id = readJson(fs::path(root_) / kDeviceFile, json::object()).value(kAccount, "");
  }
  if (id.empty()) return std::nullopt;
  return accountById(id);
}

bool LocalCloud::forgetRememberedAccount() {
  CloudLock lock(root_);
  // An empty object makes the remembered id read back as empty. The account and its data stay, so
  // a later signIn with the same name finds them.
  return lock.held() && writeJson(fs::path(root_) / kDeviceFile, json::object());
}

bool LocalCloud::submitScore(const std::string& leaderboardId, const CloudAccount& account, int64_t score) {
  if (leaderboardId.empty()) return false;
  CloudLock lock(root_);
  if (!lock.held()) return false;
  fs::path file = fs::path(root_) / kLeaderboards / (hex(leaderboardId) + kJson);
  json board = readJson(file, json::object());
  // For a player without a score this inserts a null entry. Null is not an object, so the
  // comparison below is skipped and the first score is stored whatever its value, even a negative
  // one.
  json& entry = board[account.id];
  // An equal or lower score succeeds without a write. The entry keeps its old sequence, and with
  // it its place ahead of players who reach the same score later.
  if (entry.is_object() && entry.value(kScore, INT64_MIN) >= score) return true;
  entry = {{kName, account.name}, {kScore, score}, {kSequence, nextSequence(root_)}};
  return writeJson(file, board);
}

std::vector<LeaderboardRow> LocalCloud::scores(const std::string& leaderboardId) {
  // Declared outside the block so that the lock covers just the read; sorting and ranking work on
  // this copy.
  json board;
  {
    CloudLock lock(root_);
    board = readJson(fs::path(root_) / kLeaderboards / (hex(leaderboardId) + kJson), json::object());
  }
  struct Entry {
    LeaderboardRow row;
    uint64_t sequence;
  };
  std::vector<Entry> entries;
  for (auto& [id, e] : board.items()) {
    if (!e.is_object()) continue;
    entries.push_back({{0, id, e.value(kName, ""), e.value(kScore, int64_t{0})}, e.value(kSequence, uint64_t{0})});
  }
  // Best first; of equal scores, the one reached first.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.row.score != b.row.score ? a.row.score > b.row.score : a.sequence < b.sequence;
  });
  std::vector<LeaderboardRow> rows;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Equal scores share a rank and the next lower one skips ahead: 900, 800, 800, 700 get ranks
    // 1, 2, 2, 4. This works only on the sorted list, because it looks just at the row before.
    entries[i].row.rank = (i > 0 && entries[i].row.score == rows.back().score) ? rows.back().rank : static_cast<int>(i) + 1;
    rows.push_back(entries[i].row);
  }
  return rows;
}

std::optional<SavedGameRecord> LocalCloud::openSavedGame(const std::string& playerId, const std::string& name) {
  if (!validSavedGameName(name)) return std::nullopt;
  CloudLock lock(root_);
  if (!lock.held()) return std::nullopt;
  fs::path dir = fs::path(root_) / kPlayers / playerId / kSaves;
  json meta = readJson(dir / (name + kJson), json::object());
  // A name not yet saved gives a fresh record and writes nothing. commitSavedGame starts from the
  // same defaults for a missing save, so a first commit with this record's version meets no
  // conflict.
  if (meta.empty()) {
    SavedGameRecord fresh;
    fresh.name = name;
    return fresh;
  }
  return savedGameFrom(meta, dir);
}

std::optional<SavedGameRecord> LocalCloud::savedGame(const std::string& playerId, const std::string& name) {
  if (!validSavedGameName(name)) return std::nullopt;
  CloudLock lock(root_);
  fs::path dir = fs::path(root_) / kPlayers / playerId / kSaves;
  json meta = readJson(dir / (name + kJson), json::object());
  // Unlike openSavedGame, a missing save is reported as nothing.
  if (meta.empty()) return std::nullopt;
  return savedGameFrom(meta, dir);
}

std::optional<std::string> LocalCloud::savedGameData(const std::string& playerId, const std::string& name) {
  if (!validSavedGameName(name)) return std::nullopt;
  CloudLock lock(root_);
  fs::path dir = fs::path(root_) / kPlayers / playerId / kSaves;
  // A data file without metadata is left from a commit that did not finish, so it is not handed
  // out.
  if (readJson(dir / (name + kJson), json::object()).empty()) return std::nullopt;
  return storage::readWhole((dir / (name + kData)).string());
}

// Compares the version the caller opened with the stored one, picks the winner, and writes if the
// incoming copy is kept. Suppose a save was opened at version 3 and is now at 4: that is a
// conflict. Under LongestPlaytime, an incoming 500 ms against a stored 600 ms loses, and the
// stored record is returned with nothing written.
std::optional<CommitOutcome> LocalCloud::commitSavedGame(const std::string& playerId, const std::string& name,
                                                         int64_t openedVersion, const SavedGameChange& change,
                                                         const std::string& data, ConflictPolicy policy) {
  if (!validSavedGameName(name)) return std::nullopt;
  CloudLock lock(root_);
  if (!lock.held()) return std::nullopt;
  fs::path dir = fs::path(root_) / kPlayers / playerId / kSaves;
  json meta = readJson(dir / (name + kJson), json::object());
  SavedGameRecord stored = meta.empty() ? SavedGameRecord{name} : savedGameFrom(meta, dir);

  // Starts from the stored record, so fields that the change leaves unset keep their values, the
  // cover included.
  SavedGameRecord incoming = stored;
  if (change.description) incoming.description = *change.description;
  if (change.playedTimeMs) incoming.playedTimeMs = *change.playedTimeMs;

  CommitOutcome out;
  out.conflict = stored.version != openedVersion;
  if (out.conflict && policy == ConflictPolicy::LongestPlaytime) {
    // The copy that was played longer wins; a commit that played as long as the other wins.
    int64_t mine = change.playedTimeMs.value_or(stored.playedTimeMs);
    // A change without a played time takes the stored one, so it ties and wins.
    out.kept = mine >= stored.playedTimeMs;
  }
  // Losing a conflict is a normal outcome with a record; an empty result means a refused name, no
  // lock or a failed write.
  if (!out.kept) {
    out.record = stored;
    return out;
  }
  // Counts on from the stored version, not the opened one: opened at 3 and stored at 4 gives 5, so
  // a caller still holding 4 gets a conflict.
  incoming.version = stored.version + 1;
  incoming.modifiedMs = unixMs();
  incoming.sequence = nextSequence(root_);
  if (!writeBytes(dir / (name + kData), data)) return std::nullopt;
  if (change.coverPng) {
    if (!writeBytes(dir / (name + kPng), *change.coverPng)) return std::nullopt;
    incoming.coverPath = (dir / (name + kPng)).string();
  }
  // The metadata goes last: until it is written the commit has not happened.
  if (!writeJson(dir / (name + kJson), savedGameJson(incoming))) return std::nullopt;
  out.record = incoming;
  return out;
}

std::vector<SavedGameRecord> LocalCloud::savedGames(const std::string& playerId) {
  std::vector<SavedGameRecord> out;
  CloudLock lock(root_);
  fs::path dir = fs::path(root_) / kPlayers / playerId / kSaves;
  std::error_code ec;
  // With the error code, a player folder that does not exist yet gives an empty list instead of an
  // exception.
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    // One metadata file stands for one save; data and cover files are passed over.
    if (e.path().extension() != kJson) continue;
    json meta = readJson(e.path(), json::object());
    if (!meta.empty()) out.push_back(savedGameFrom(meta, dir));
  }
  // Newest first by write counter rather than by modifiedMs, so a change of the system clock
  // cannot reorder the list.
  std::sort(out.begin(), out.end(), [](const SavedGameRecord& a, const SavedGameRecord& b) { return a.sequence > b.sequence; });
  return out;
}

std::optional<ArchiveRecord> LocalCloud::addArchive(const std::string& playerId, const std::string& data,
                                                    const std::string& description, int64_t activeTime, int64_t progress,
                                                    const std::string& cover, const std::string& coverType) {
  CloudLock lock(root_);
  if (!lock.held()) return std::nullopt;
  ArchiveRecord r;
  r.sequence = nextSequence(root_);
  // Counter value 42 becomes 0000000042. A longer number simply widens the id, which
  // validArchiveId still accepts. The counter also serves scores and saves, so a player's ids can
  // have gaps.
  r.id = fmt::format("{:010d}", r.sequence);
  r.description = description;
  r.activeTime = activeTime;
  r.progress = progress;
  r.modifiedMs = unixMs();
  fs::path dir = fs::path(root_) / kPlayers / playerId / kArchives;
  if (!writeBytes(dir / (r.id + kData), data)) return std::nullopt;
  if (!cover.empty()) {
    // Set only when there is a cover, since the type doubles as the file extension.
    r.coverType = coverType.empty() ? kDefaultCoverType : coverType;
    r.coverPath = (dir / (r.id + "." + r.coverType)).string();
    if (!writeBytes(r.coverPath, cover)) return std::nullopt;
  }
  // Last on purpose: if an earlier write fails, archives() does not list the files left behind.
  if (!writeJson(dir / (r.id + kJson), archiveJson(r))) return std::nullopt;
  return r;
}

std::vector<ArchiveRecord> LocalCloud::archives(const std::string& playerId) {
  std::vector<ArchiveRecord> out;
  CloudLock lock(root_);
  fs::path dir = fs::path(root_) / kPlayers / playerId / kArchives;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (e.path().extension() != kJson) continue;
    json meta = readJson(e.path(), json::object());
    if (!meta.empty()) out.push_back(archiveFrom(meta, dir));
  }
  // The same counter order as in savedGames, newest first.
  std::sort(out.begin(), out.end(), [](const ArchiveRecord& a, const ArchiveRecord& b) { return a.sequence > b.sequence; });
  return out;
}

std::optional<ArchiveRecord> LocalCloud::archive(const std::string& playerId, const std::string& id) {
  if (!validArchiveId(id)) return std::nullopt;
  CloudLock lock(root_);
  fs::path dir = fs::path(root_) / kPlayers / playerId / kArchives;
  json meta = readJson(dir / (id + kJson), json::object());
  if (meta.empty()) return std::nullopt;
  return archiveFrom(meta, dir);
}

std::optional<std::string> LocalCloud::archiveData(const std::string& playerId, const std::string& id) {
  if (!validArchiveId(id)) return std::nullopt;
  CloudLock lock(root_);
  fs::path dir = fs::path(root_) / kPlayers / playerId / kArchives;
  // The summary decides whether the archive exists, even when its data file is still there.
  if (readJson(dir / (id + kJson), json::object()).empty()) return std::nullopt;
  return storage::readWhole((dir / (id + kData)).string());
}

bool LocalCloud::deleteArchive(const std::string& playerId, const std::string& id) {
  if (!validArchiveId(id)) return false;
  CloudLock lock(root_);
  if (!lock.held()) return false;
  fs::path dir = fs::path(root_) / kPlayers / playerId / kArchives;
  json meta = readJson(dir / (id + kJson), json::object());
  if (meta.empty()) return false;
  // Read before anything is removed, because the cover's path can be rebuilt only from the type
  // kept in the summary.
  ArchiveRecord r = archiveFrom(meta, dir);
  std::error_code ec;
  // The summary goes first: without it the archive no longer exists.
  if (!fs::remove(dir / (id + kJson), ec)) return false;
  // Errors from here on are ignored: the archive is already gone from the list, and a leftover
  // file does not bring it back.
  fs::remove(dir / (id + kData), ec);
  if (!r.coverPath.empty()) fs::remove(r.coverPath, ec);
  return true;
}

}  // namespace dv::stores
