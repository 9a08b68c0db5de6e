#pragma once
// The names the cloud folder stores: its folders, file endings and the fields of its JSON
// files. Other processes (and later versions) read them, so they keep their spelling.
namespace dv::stores::cloudkeys {

// Folders and files.
inline constexpr const char* kLockFile = ".lock";
inline constexpr const char* kAccountsFile = "accounts.json";
inline constexpr const char* kDeviceFile = "device.json";
inline constexpr const char* kSequenceFile = "sequence.json";
inline constexpr const char* kAvatars = "avatars";
inline constexpr const char* kLeaderboards = "leaderboards";
inline constexpr const char* kPlayers = "players";
inline constexpr const char* kSaves = "saves";
inline constexpr const char* kArchives = "archives";
inline constexpr const char* kJson = ".json";
inline constexpr const char* kData = ".bin";
inline constexpr const char* kPng = ".png";
inline constexpr const char* kSvg = ".svg";
inline constexpr const char* kDefaultCoverType = "png";

// Fields.
inline constexpr const char* kAccount = "account";
inline constexpr const char* kNext = "next";
inline constexpr const char* kName = "name";
inline constexpr const char* kScore = "score";
inline constexpr const char* kSequence = "sequence";
inline constexpr const char* kDescription = "description";
inline constexpr const char* kPlayedTimeMs = "playedTimeMs";
inline constexpr const char* kModifiedMs = "modifiedMs";
inline constexpr const char* kVersion = "version";
inline constexpr const char* kCover = "cover";
inline constexpr const char* kId = "id";
inline constexpr const char* kActiveTime = "activeTime";
inline constexpr const char* kProgress = "progress";
inline constexpr const char* kCoverType = "coverType";

}  // namespace dv::stores::cloudkeys
