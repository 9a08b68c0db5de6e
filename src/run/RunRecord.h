#pragma once
// The record of one level run, as kept in the data folder's replays/ folder: what the run
// started from (level, car and loadout, random seed, the clock) and every frame's time and
// input, which is all it takes to play the run again frame by frame; the car's pose in each
// frame (what the ghost car draws); how it ended; and what the adverts of the run did when.
//
// On disk (little-endian): "DVRP", the format version, then the fields in the order below,
// and last a 64-bit FNV-1a checksum of every byte before it. A record is played only by the
// game version that wrote it and only while its level, car and economy files hash as they did.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Time.h"
#include "platform/input/InputRecorder.h"
#include "services/AdvertPurpose.h"

namespace dv {

/// Where the car's body and wheels were at the end of a frame, in world units and degrees.
struct CarPose {
  /// Game seconds since the level started.
  float time = 0;
  float x = 0, y = 0, angle = 0;
  float frontX = 0, frontY = 0, frontAngle = 0;
  float backX = 0, backY = 0, backAngle = 0;
  bool operator==(const CarPose&) const = default;
};

/// An advert event of the run (a second chance bought with a video pauses the run, and
/// where it resumes depends on when the network answered), and the frame it came in.
struct RecordedAdvert {
  /// Index into the record's input frames.
  uint32_t frame = 0;
  AdvertEvent event = AdvertEvent::Opening;
  /// It came at once from the request (during the frame); otherwise before the frame ran.
  bool atRequest = false;
  bool operator==(const RecordedAdvert&) const = default;
};

struct RunRecord {
  /// Format 2 added the advert events; a format 1 record has none and is still read.
  static constexpr uint16_t kFormatVersion = 2;

  std::string gameVersion;
  /// The level's scene name, and the hash of its level file with the car's template and the
  /// economy file (ReplayDirector::runDataHash).
  std::string level;
  uint64_t levelHash = 0;
  std::string car;
  /// Upgrade item key (as after the car's name in the save file) and its level.
  std::vector<std::pair<std::string, int>> loadout;
  /// The built-in driver drove.
  bool autopilot = false;
  uint64_t seed = 0;
  /// The clock at the moment the level became live.
  TimeState clock;
  /// How the run ended: finished at the goal, the game seconds since the level started at
  /// the finish (and as whole seconds, as the results show them), kills and money.
  bool finished = false;
  double finishTime = 0;
  int finishSeconds = 0;
  int kills = 0;
  int money = 0;
  InputLog input;
  std::vector<CarPose> poses;
  std::vector<RecordedAdvert> adverts;

  std::string encode() const;
  /// Reads a record; on failure the message says what is wrong (not a record, damaged, an
  /// unknown format version). `source` names the file in it.
  static std::optional<RunRecord> decode(std::string_view bytes, const std::string& source, std::string* error);
  static std::optional<RunRecord> load(const std::string& path, std::string* error);

  /// The pose at a time since the level started, between the two nearest frames; false
  /// when the record holds none.
  bool poseAt(double time, CarPose& out) const;
};

/// 64-bit FNV-1a of some bytes.
uint64_t fnv1a(std::string_view bytes);

}  // namespace dv
