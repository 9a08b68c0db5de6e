#pragma once
// Records every level run and plays records back. When a level becomes live the director
// starts a record (seeding the random generator for the run, noting the clock, the car and
// its loadout); while the level runs it keeps the car's pose of every frame; when the level
// is left (or the program ends) it writes the record to replays/<level>-last, and to
// replays/<level>-best when the run finished faster than the best record.
//
// A record asked to play is checked first (the game version that wrote it, its level and the
// hash of the level file); the level then loads with the record's clock, seed, car and
// loadout, writing into a scratch save file, and the recorder replays its frames. Player input
// is off meanwhile. The playback ends with the record's last frame or when the level is left.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "run/RunRecord.h"

namespace dv {

class InputRecorder;
class InputSystem;
class Scene;
class RunStats;
class LevelController;
class GameObject;

class ReplayDirector : public EngineSystem {
 public:
  ReplayDirector(Engine& engine, InputRecorder& recorder, InputSystem* input, std::string gameVersion,
                 uint64_t seed);
  ~ReplayDirector() override;
  ReplayDirector(const ReplayDirector&) = delete;
  ReplayDirector& operator=(const ReplayDirector&) = delete;

  /// The director of this program, or null.
  static ReplayDirector* current();

  /// Why this build cannot play a record (another version, an unknown or changed level), or
  /// nothing when it can.
  std::optional<std::string> problemWith(const RunRecord& record) const;
  /// Loads a record file and checks it; on failure the message says why.
  std::optional<RunRecord> loadPlayable(const std::string& path, std::string* error) const;

  /// Plays a checked record: its level loads at once (loadNow) or at the end of this frame,
  /// and when the playback is over the game goes to `returnScene` (empty: stays).
  void play(RunRecord record, bool loadNow, std::string returnScene = {});
  /// Plays the level's best record in the running game; false, and why, when it cannot.
  bool playBest(const std::string& level, std::string returnScene, std::string* why = nullptr);
  /// The level has a best record on file, playable or not.
  static bool hasBestFile(const std::string& level);
  /// A playback was asked for, has played and is over.
  bool playbackOver() const { return playbackOver_; }
  bool playingBack() const { return playing_; }
  /// A record that saw adverts is about to play or playing: the level needs the advert
  /// dispatcher, which its record stands in for.
  bool playbackHasAdverts() const { return toPlay_ && !toPlay_->adverts.empty(); }

  /// The level's best record when there is one this build can play (read once and kept).
  std::shared_ptr<const RunRecord> best(const std::string& level);
  /// Forgets the best records read so far (they were removed).
  void forgetBest() {
    best_.clear();
    bestProblems_.clear();
  }
  /// The best record's file of a level.
  static std::string bestPath(const std::string& level);
  static std::string lastPath(const std::string& level);
  /// Hash of what a run of `level` with `car` is played from: the level's file, the car's
  /// template file and the economy file; 0 when the level's file cannot be read.
  static uint64_t runDataHash(const std::string& level, const std::string& car);

  /// The run being recorded has finished faster than the level's best record (or the level
  /// has none yet): it becomes the best when the level is left.
  bool finishBeatsBest();

  /// Ends a record in progress (the program is leaving).
  void finish();
  /// The live run's exact state for the report: car position and angle, kills, money, game
  /// time since the level started, frames recorded or played.
  nlohmann::json runReport() const;

  void endFrame(float unscaledDt) override;

 private:
  void levelLoaded(Scene& scene);
  void levelLeaving(Scene& scene);
  void startRecording(Scene& scene, LevelController& level);
  void startPlayback(Scene& scene, LevelController& level);
  void stopRecording();
  void endPlayback();
  void watchFinish(RunStats* stats);
  void sample();
  /// Hands the record's advert events of the frame about to run to the dispatcher (those
  /// that came from the network), or of the running frame (those that came at the request).
  void replayAdverts();
  std::vector<AdvertEvent> advertsAtRequest();
  void listenToAdverts(bool recording);
  void addGhost(Scene& scene);
  bool beatsBest(const RunRecord& record);

  Engine& engine_;
  InputRecorder& recorder_;
  InputSystem* input_;
  std::string gameVersion_;
  uint64_t seed_;
  uint64_t runs_ = 0;

  bool recording_ = false;
  RunRecord record_;
  Scene* scene_ = nullptr;
  RunStats* stats_ = nullptr;
  uint64_t finishToken_ = 0;

  std::optional<RunRecord> toPlay_;
  std::string returnScene_;
  bool playing_ = false;
  bool playbackOver_ = false;
  /// The next of the played record's advert events.
  size_t nextAdvert_ = 0;

  std::map<std::string, std::shared_ptr<const RunRecord>> best_;
  /// Why a level's best record cannot be played, for the levels whose record could not be.
  std::map<std::string, std::string> bestProblems_;
  GameObject* ghost_ = nullptr;
};

}  // namespace dv
