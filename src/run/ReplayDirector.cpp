/*
 * Turns a level load into either a recorded run or the playback of a stored one; levelLoaded()
 * makes the choice. Playback simulates the run again from its input and advert events, so it has
 * to start from the recorded car, loadout, seed and clock. While a run goes on, endFrame() either
 * samples the car's pose or feeds in the advert events due next. levelLeaving() or finish() closes
 * a recording, which is written as the level's last run and, when finished faster, as its best.
 * The ghost and playBest() read that best run through the best_ cache.
 */
#include "run/ReplayDirector.h"

#include <cmath>
#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Report.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFile.h"
#include "run/Autopilot.h"
#include "run/CarController.h"
#include "run/GhostCar.h"
#include "run/LevelController.h"
#include "run/RunKeys.h"
#include "services/AdvertDispatcher.h"
#include "world/Levels.h"
#include "world/RunStats.h"

namespace dv {

namespace {
ReplayDirector* g_director = nullptr;

// The upgrade items a car's loadout is read from.
constexpr const char* kLoadoutItems[] = {keys::items::kTurbo, keys::items::kWheels, keys::items::kSuspension, keys::items::kEngine,
                                         keys::items::kTank,  keys::items::kSword,  keys::items::kWeapons};

// Each run after the first gets a seed of its own, spread over the whole range.
constexpr uint64_t kSeedStep = 0x9E3779B97F4A7C15ull;

// Used in both directions: startRecording() stores the clock in the record and startPlayback()
// puts it back. The accumulator belongs to it, because time left over from before the level would
// otherwise shift the fixed steps against the recorded frames.
void copyClock(const TimeState& from, TimeState& to) {
  to.timeScale = from.timeScale;
  to.time = from.time;
  to.unscaledTime = from.unscaledTime;
  to.levelLoadTime = from.levelLoadTime;
  to.fixedTime = from.fixedTime;
  to.accumulator = from.accumulator;
  to.frameCount = from.frameCount;
}

// The level's built-in driver, switched on or off.
Autopilot* autopilotIn(Scene& scene) {
  std::vector<Autopilot*> found;
  scene.findObjectsOfType(found);
  return found.empty() ? nullptr : found.front();
}

// Null for a scene that is not a numbered level, so menus are neither recorded nor played back.
LevelController* levelIn(Scene& scene) {
  if (levels::numberOf(scene.name()) < 1) return nullptr;
  return scene.findObjectOfType<LevelController>();
}
}  // namespace

ReplayDirector::ReplayDirector(Engine& engine, InputRecorder& recorder, InputSystem* input, std::string gameVersion,
                               uint64_t seed)
    : engine_(engine), recorder_(recorder), input_(input), gameVersion_(std::move(gameVersion)), seed_(seed) {
  g_director = this;
  engine_.scenes().onSceneLoaded([this](Scene& s) { levelLoaded(s); });
  engine_.scenes().onSceneUnloading([this](Scene& s) { levelLeaving(s); });
  // A scratch save left by an earlier session is cleared here. The error code is ignored because
  // the file is often not there.
  std::error_code ec;
  std::filesystem::remove(storage::dataPath(keys::kPlaybackSaveFile), ec);
}

ReplayDirector::~ReplayDirector() {
  // The pointer is cleared only while it still names this object, so a director created later
  // stays current.
  if (g_director == this) g_director = nullptr;
}

ReplayDirector* ReplayDirector::current() { return g_director; }

std::string ReplayDirector::bestPath(const std::string& level) {
  return storage::dataPath(std::string(keys::kReplayFolder) + "/" + level + keys::kBestReplaySuffix);
}

std::string ReplayDirector::lastPath(const std::string& level) {
  return storage::dataPath(std::string(keys::kReplayFolder) + "/" + level + keys::kLastReplaySuffix);
}

// Fingerprint of the files a run depends on, compared by problemWith() before a playback. An
// unreadable level file gives 0; an unreadable car or economy file adds nothing but its separator.
uint64_t ReplayDirector::runDataHash(const std::string& level, const std::string& car) {
  RegularFile levelFile = readRegularFile(resources::assetPath("levels/" + level + ".json"));
  if (!levelFile.read()) return 0;
  // The car's template and the upgrades' effects drive the run as much as the ground does.
  std::string data = std::move(levelFile.content);
  for (const std::string& other : {"cars/" + car + ".json", std::string("economy.json")}) {
    RegularFile f = readRegularFile(resources::assetPath(other));
    // The zero byte keeps neighbouring files apart: without it, contents "ab" and "c" would hash
    // the same as "a" and "bc".
    data += '\0';
    if (f.read()) data += f.content;
  }
  return fnv1a(data);
}

// Gives the first reason a record cannot be played, or nothing when it can. The level is checked
// before the hash, which builds a file path from the level's name.
std::optional<std::string> ReplayDirector::problemWith(const RunRecord& record) const {
  if (record.gameVersion != gameVersion_) return std::string(texts::kReplayOtherVersion) + " (" + record.gameVersion + ")";
  if (levels::numberOf(record.level) < 1 || !engine_.scenes().hasScene(record.level))
    return std::string(texts::kReplayUnknownLevel) + " (\"" + record.level + "\")";
  if (runDataHash(record.level, record.car) != record.levelHash) return std::string(texts::kReplayLevelChanged);
  return std::nullopt;
}

std::optional<RunRecord> ReplayDirector::loadPlayable(const std::string& path, std::string* error) const {
  auto record = RunRecord::load(path, error);
  if (!record) return std::nullopt;
  if (auto problem = problemWith(*record)) {
    if (error) *error = path + ": " + *problem;
    return std::nullopt;
  }
  return record;
}

// Reads a level's best run once and caches the answer, null included, so a missing or refused file
// is not read again. stopRecording() replaces the entry when a new best is written. A refused file
// leaves its reason in bestProblems_ for playBest(); an unfinished record counts as no best run
// and leaves no reason.
std::shared_ptr<const RunRecord> ReplayDirector::best(const std::string& level) {
  auto it = best_.find(level);
  if (it == best_.end()) {
    std::shared_ptr<const RunRecord> kept;
    if (std::filesystem::exists(bestPath(level))) {
      std::string error;
      if (auto r = loadPlayable(bestPath(level), &error); r && r->finished) {
        kept = std::make_shared<RunRecord>(std::move(*r));
      } else if (!r) {
        log::warn("best run of {}: {}", level, error);
        // The message names the file; the note on screen only says what is wrong with it.
        std::string prefix = bestPath(level) + ": ";
        // rfind() with position 0 tests only the start of the string, so the path is cut off just
        // when the message begins with it.
        bestProblems_[level] = error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
      }
    }
    it = best_.emplace(level, kept).first;
  }
  return it->second;
}

// Only stores the request and loads the level; the playback begins in levelLoaded() once a scene
// of that name is there.
void ReplayDirector::play(RunRecord record, bool loadNow, std::string returnScene) {
  // Copied first, because the move on the next line takes the name out of the record.
  std::string level = record.level;
  toPlay_ = std::move(record);
  returnScene_ = std::move(returnScene);
  playbackOver_ = false;
  if (loadNow) engine_.scenes().loadSceneNow(level);
  else engine_.scenes().loadScene(level);
}

// Tests for the file alone, without decoding it, so this can be true where best() gives null. With
// the error code a failed lookup reads as false instead of throwing.
bool ReplayDirector::hasBestFile(const std::string& level) {
  std::error_code ec;
  return std::filesystem::exists(bestPath(level), ec);
}

bool ReplayDirector::playBest(const std::string& level, std::string returnScene, std::string* why) {
  auto record = best(level);
  if (!record) {
    auto problem = bestProblems_.find(level);
    std::string reason = problem != bestProblems_.end() ? problem->second : texts::kReplayNoBest;
    report::event(keys::kReplayRefusedEvent, {{keys::kLevelField, level}, {keys::kReasonField, reason}});
    if (why) *why = reason;
    return false;
  }
  // Dereferencing passes a copy, so play() can move from it while the cached record stays whole.
  play(*record, false, std::move(returnScene));
  return true;
}

void ReplayDirector::levelLoaded(Scene& scene) {
  LevelController* level = levelIn(scene);
  if (!level) return;
  // A level of another name is recorded as usual and the request stays pending. endPlayback()
  // drops the request, so loading the same level again afterwards records it.
  if (toPlay_ && toPlay_->level == scene.name()) startPlayback(scene, *level);
  else startRecording(scene, *level);
}

void ReplayDirector::startRecording(Scene& scene, LevelController& level) {
  record_ = {};
  record_.gameVersion = gameVersion_;
  record_.level = scene.name();
  // Car and loadout come from the player's own save, read as the level loads, so the record holds
  // what this run starts with.
  SaveFile save(keys::kSaveFile);
  record_.car = save.loadString(keys::kCarName, keys::kDefaultCar);
  record_.levelHash = runDataHash(record_.level, record_.car);
  // A record names each item as its save key's part after the car ("/Turbo"), as records
  // always have.
  for (const char* item : kLoadoutItems)
    record_.loadout.emplace_back(keys::items::kSeparator + std::string(item), save.loadInt(keys::upgradeKey(record_.car, item), 0));
  auto* pilot = autopilotIn(scene);
  record_.autopilot = pilot && pilot->enabled();
  // With runs_ at 0 the seed is seed_ itself, at 1 it is seed_ + kSeedStep; the unsigned
  // arithmetic simply wraps on overflow. The seed is recorded before it is applied, so a playback
  // can draw the same random numbers.
  record_.seed = seed_ + kSeedStep * runs_++;
  random::seed(record_.seed);
  copyClock(Time::state(), record_.clock);
  scene_ = &scene;
  recording_ = true;
  recorder_.startRecording();
  listenToAdverts(true);
  watchFinish(level.runStats);
  addGhost(scene);
}

// Called for recorded runs only, so a playback gets no ghost. The ghost is on unless the
// preference is stored as 0.
void ReplayDirector::addGhost(Scene& scene) {
  ghost_ = nullptr;
  if (PreferenceStore::instance().getInt(keys::kShowGhost, 1) == 0) return;
  auto record = best(scene.name());
  if (!record) return;
  ghost_ = resources::instantiate(templates::kGhostPrefix + record->car, {0, 0, 0}, 0, &scene);
  // The ghost shares ownership of the record, so it stays valid when a faster run replaces the
  // cache entry.
  if (auto* g = ghost_ ? ghost_->getComponent<GhostCar>() : nullptr) g->record = record;
}

void ReplayDirector::startPlayback(Scene& scene, LevelController& level) {
  RunRecord& r = *toPlay_;
  // The run writes into a scratch save holding the record's car and loadout.
  std::string folder = storage::dataPath(keys::kReplayFolder);
  storage::makeFolder(folder);
  {
    std::error_code ec;
    // Starting from no file keeps values of an earlier playback, such as upgrades of another car,
    // out of this run.
    std::filesystem::remove(storage::dataPath(keys::kPlaybackSaveFile), ec);
    SaveFile save(keys::kPlaybackSaveFile);
    save.saveString(keys::kCarName, r.car);
    // The item already begins with the separator, so a car "A" and an item "/Turbo" make the key
    // "A/Turbo".
    for (const auto& [item, value] : r.loadout) save.saveInt(r.car + item, value);
    // The data must be written out before the level opens the same file under saveFileName.
    save.sync();
  }
  // Has to be set before the level opens its save; otherwise the playback would bank its totals
  // into the player's file.
  level.saveFileName = keys::kPlaybackSaveFile;
  // The recorded switch replaces the level's current one: a run driven by hand needs the autopilot
  // off, or both would steer.
  if (auto* pilot = autopilotIn(scene)) pilot->setEnabled(r.autopilot);
  random::seed(r.seed);
  copyClock(r.clock, Time::state());
  // Escape ends the playback early (in a window; a headless run has no keys).
  if (input_) input_->setPlayerInputEnabled(false, [this] { endPlayback(); });
  recorder_.startPlayback(r.input);
  scene_ = &scene;
  playing_ = true;
  nextAdvert_ = 0;
  // The dispatcher asks this hook what the video did at a request. A record without advert events
  // leaves the hook alone.
  if (!r.adverts.empty()) AdvertDispatcher::replayedRequest = [this] { return advertsAtRequest(); };
  // The finish handler does nothing during a playback, but stats_ is still needed for runReport().
  watchFinish(level.runStats);
  report::event(keys::kReplayStartedEvent, {{keys::kLevelField, r.level}, {keys::kRunFrames, r.input.frames.size()}});
  level.showToast(texts::kReplayToast, 2);
}

// Subscribes to the run's finish signal and keeps the token for levelLeaving(); a token of 0 means
// there is nothing to remove.
void ReplayDirector::watchFinish(RunStats* stats) {
  stats_ = stats;
  finishToken_ = 0;
  if (!stats) return;
  finishToken_ = stats->levelFinished.add([this](int seconds, int kills, int money) {
    if (!recording_) return;
    record_.finished = true;
    // The unrounded level time is what beatsBest() compares, so two runs with the same whole
    // seconds can still be ranked.
    record_.finishTime = Time::timeSinceLevelLoad();
    record_.finishSeconds = seconds;
    record_.kills = kills;
    record_.money = money;
  });
}

// Adds one pose per recorded frame in which the scene has a car. Without a wheel image, that
// wheel's fields keep their CarPose defaults.
void ReplayDirector::sample() {
  auto* car = scene_ ? scene_->findObjectOfType<CarController>() : nullptr;
  if (!car) return;
  CarPose p;
  p.time = static_cast<float>(Time::timeSinceLevelLoad());
  p.x = car->transform().position().x;
  p.y = car->transform().position().y;
  p.angle = car->transform().rotation();
  if (car->frontWheelImage) {
    const Transform& t = car->frontWheelImage->transform();
    p.frontX = t.position().x;
    p.frontY = t.position().y;
    p.frontAngle = t.rotation();
  }
  if (car->backWheelImage) {
    const Transform& t = car->backWheelImage->transform();
    p.backX = t.position().x;
    p.backY = t.position().y;
    p.backAngle = t.rotation();
  }
  record_.poses.push_back(p);
}

void ReplayDirector::listenToAdverts(bool recording) {
  if (!recording) {
    AdvertDispatcher::eventHeard = nullptr;
    return;
  }
  // Events are stamped with the count of frames already recorded: after 120 finished frames, an
  // event belongs to frame index 120. Playback compares that stamp with playedFrames().
  AdvertDispatcher::eventHeard = [this](AdvertEvent event, bool atRequest) {
    // The frame being run is the one the recorder will end next.
    if (recording_) record_.adverts.push_back({static_cast<uint32_t>(recorder_.recordedFrames()), event, atRequest});
  };
}

// Hands over the run of at-request events recorded for the current frame, possibly none. It stops
// at the first event of another frame or of the other kind, and moves the same nextAdvert_ cursor
// as replayAdverts(), so no event is given out twice.
std::vector<AdvertEvent> ReplayDirector::advertsAtRequest() {
  std::vector<AdvertEvent> due;
  if (!playing_ || !toPlay_) return due;
  const auto& adverts = toPlay_->adverts;
  const size_t frame = recorder_.playedFrames();
  while (nextAdvert_ < adverts.size() && adverts[nextAdvert_].frame == frame && adverts[nextAdvert_].atRequest)
    due.push_back(adverts[nextAdvert_++].event);
  return due;
}

// Prepares the events for the frame about to be played. With playedFrames() at 40, an event of
// frame 38 is skipped with a warning and a network event of frame 40 is posted, while an
// at-request event of frame 40 stays for advertsAtRequest().
void ReplayDirector::replayAdverts() {
  if (!toPlay_) return;
  const auto& adverts = toPlay_->adverts;
  const size_t frame = recorder_.playedFrames();
  // An event left behind (its request did not come again) would hold up every later one.
  while (nextAdvert_ < adverts.size() && adverts[nextAdvert_].frame < frame) {
    log::warn("replay: an advert event of frame {} did not come again", adverts[nextAdvert_].frame);
    ++nextAdvert_;
  }
  // The network's events came between two frames, before the next one ran: handed to the
  // main thread now, they run first thing in that frame, as they did.
  while (nextAdvert_ < adverts.size() && adverts[nextAdvert_].frame == frame && !adverts[nextAdvert_].atRequest) {
    AdvertEvent event = adverts[nextAdvert_++].event;
    engine_.mainThread().post([this, event] {
      // Checked again because the playback may have ended between posting and running.
      if (!playing_) return;
      if (AdvertDispatcher* ads = AdvertDispatcher::live()) ads->handle(event);
    });
  }
}

void ReplayDirector::endFrame(float) {
  if (recording_) sample();
  if (playing_) {
    // The level is being left (a menu button) or the record has no frame left.
    if (!recorder_.playing() || engine_.scenes().loading()) endPlayback();
    else replayAdverts();
  }
}

void ReplayDirector::levelLeaving(Scene& scene) {
  // Other scenes unload too; only the one being recorded or played may close the run.
  if (&scene != scene_) return;
  if (recording_) stopRecording();
  if (playing_) endPlayback();
  // Unsubscribing comes after the run is closed and before stats_ is forgotten, so the handler
  // does not stay registered on the stats.
  if (stats_ && finishToken_) stats_->levelFinished.remove(finishToken_);
  stats_ = nullptr;
  finishToken_ = 0;
  scene_ = nullptr;
  ghost_ = nullptr;
}

// Closes the recording and writes the files. Each run that gets this far is kept as the last one,
// finished or not; only a finished, faster one also becomes the best. If the folder or the
// last-run file cannot be written, it returns before the best run is considered and without the
// saved event.
void ReplayDirector::stopRecording() {
  // Cleared first, so the finish and advert handlers add nothing more to the record.
  recording_ = false;
  listenToAdverts(false);
  record_.input = recorder_.stopRecording();
  // Events of a frame the level was left in before it ended belong to no recorded frame.
  while (!record_.adverts.empty() && record_.adverts.back().frame >= record_.input.frames.size()) record_.adverts.pop_back();
  std::string error;
  if (!storage::makeFolder(storage::dataPath(keys::kReplayFolder), &error)) {
    log::warn("the run of {} is not kept: {}", record_.level, error);
    return;
  }
  std::string bytes = record_.encode();
  if (!storage::writeAtomically(lastPath(record_.level), bytes, &error)) {
    log::warn("the run of {} is not kept: {}", record_.level, error);
    return;
  }
  bool isBest = false;
  if (record_.finished) {
    if (beatsBest(record_)) {
      if (storage::writeAtomically(bestPath(record_.level), bytes, &error)) {
        isBest = true;
        // The cache changes only after the file is written, so a failed write leaves the old best
        // in both places. It gets a copy, since runReport() still reads record_.
        best_[record_.level] = std::make_shared<RunRecord>(record_);
      } else {
        log::warn("the best run of {} is not kept: {}", record_.level, error);
      }
    }
  }
  report::event(keys::kReplaySavedEvent, {{keys::kLevelField, record_.level},
                                          {keys::kRunFrames, record_.input.frames.size()},
                                          {keys::kTimeField, record_.finishTime},
                                          {keys::kBestField, isBest}});
}

// Can be reached from Escape, from endFrame() and from levelLeaving(). Clearing playing_ at once
// makes a later call return at the top and makes posted advert events do nothing.
void ReplayDirector::endPlayback() {
  if (!playing_) return;
  playing_ = false;
  // Lets runReport() go on describing the playback after it has ended.
  playbackOver_ = true;
  AdvertDispatcher::replayedRequest = nullptr;
  size_t played = recorder_.playedFrames();
  recorder_.stopPlayback();
  if (input_) input_->setPlayerInputEnabled(true);
  // The name is copied out because the reset below destroys the record.
  std::string level = toPlay_ ? toPlay_->level : std::string();
  toPlay_.reset();
  report::event(keys::kReplayEndedEvent, {{keys::kLevelField, level}, {keys::kRunFrames, played}});
  // The exchange empties returnScene_, so the return load is requested once. With no return scene
  // the level simply stays open and the player's input works again.
  if (!returnScene_.empty()) engine_.scenes().loadScene(std::exchange(returnScene_, std::string()));
}

// A tie keeps the older run: 41.5 s does not beat 41.5 s. A best file that best() refused, for
// instance one from another game version, counts as none, so the next finished run replaces it.
bool ReplayDirector::beatsBest(const RunRecord& record) {
  if (!record.finished) return false;
  auto old = best(record.level);
  return !old || record.finishTime < old->finishTime;
}

// True only between the finish signal, which fills in record_, and the end of the recording;
// before or after that it is false.
bool ReplayDirector::finishBeatsBest() { return recording_ && beatsBest(record_); }

// Closes a recording while its level is still loaded. levelLeaving() then finds recording_ false
// and does not save it twice.
void ReplayDirector::finish() {
  if (recording_) stopRecording();
}

// Gives a JSON null without a tracked level. The frame count comes from the playback if there is
// or was one, else from the running recorder, else from the closed record. Kills and money, the
// car and the ghost appear only when they exist.
nlohmann::json ReplayDirector::runReport() const {
  if (!scene_) return nullptr;
  auto* car = scene_->findObjectOfType<CarController>();
  nlohmann::json out = {{keys::kLevelField, scene_->name()},
                        {keys::kTimeField, Time::timeSinceLevelLoad()},
                        {keys::kRunPlayback, playing_ || playbackOver_},
                        {keys::kRunFrames, playing_ || playbackOver_ ? recorder_.playedFrames()
                                          : recording_          ? recorder_.recordedFrames()
                                                                : record_.input.frames.size()}};
  if (stats_) {
    out[keys::kKillsField] = stats_->kills;
    out[keys::kMoneyField] = stats_->money;
  }
  if (car) {
    out[keys::kCarX] = static_cast<double>(car->transform().position().x);
    out[keys::kCarY] = static_cast<double>(car->transform().position().y);
    out[keys::kRunAngle] = static_cast<double>(car->transform().rotation());
  }
  if (auto* g = ghost_ ? ghost_->getComponent<GhostCar>() : nullptr; g && g->body)
    out[keys::kGhostField] = {{keys::kCarX, g->body->transform().position().x},
                              {keys::kCarY, g->body->transform().position().y}};
  return out;
}

}  // namespace dv
