#include "scenes/LevelData.h"
#include "run/RunKeys.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "scenes/JsonFields.h"
#include "scenes/LevelThingKinds.h"
#include "world/Levels.h"

namespace dv {

namespace {

// A small seeded generator of our own, so a level's ground never depends on the game's
// global random state.
struct SplitMix {
  uint64_t s;
  uint64_t next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
  float range(float a, float b) { return a + (b - a) * unit(); }
};

using Fields = JsonFields<LevelDataError>;

// What one level may hold. The physics pairs every two things that overlap, so thousands in
// one spot would flood it; the shipped levels hold at most a few dozen of each.
constexpr size_t kMostThings = 1000;
constexpr size_t kMostJumps = 50;
constexpr size_t kMostPits = 50;
// Things stand within the ground's span (it runs from 30 units before the start to 60 past
// the level's length), at most this far below or above the ground, and no larger than this.
constexpr float kThingDepth = 100, kThingHeight = 200, kLargestThing = 500;

}  // namespace

float LevelData::groundAt(float x) const {
  if (surface.empty()) return 0;
  if (x <= surface.front().x) return surface.front().y;
  if (x >= surface.back().x) return surface.back().y;
  auto it = std::lower_bound(surface.begin(), surface.end(), x, [](Vec2 p, float v) { return p.x < v; });
  const Vec2& b = *it;
  const Vec2& a = *(it - 1);
  float t = (b.x - a.x) > 0 ? (x - a.x) / (b.x - a.x) : 0;
  return a.y + (b.y - a.y) * t;
}

std::vector<Vec2> generateTerrain(const TerrainRecipe& r) {
  SplitMix rng{r.seed * 0x2545F4914F6CDD1Dull + 17};
  // Three layers of hills: long swells, medium hills and short bumps. Steepness shortens
  // the waves and gives the shorter ones more weight.
  const float st = std::clamp(r.steepness, 0.0f, 1.0f);
  struct Wave { float k, a, phase; };
  Wave waves[3] = {
      {0.045f + 0.03f * st, 1.0f, rng.range(0, 6.283f)},
      {0.11f + 0.08f * st, 0.35f + 0.35f * st, rng.range(0, 6.283f)},
      {0.32f + 0.2f * st, 0.06f + 0.1f * st, rng.range(0, 6.283f)},
  };
  float norm = waves[0].a + waves[1].a + waves[2].a;
  // No hill steeper than the cars can climb: the steepest the waves can add up to sets a cap
  // on their height.
  float maxRise = 0;
  for (auto& w : waves) maxRise += w.a * w.k;
  const float height = std::min(r.hillHeight, std::tan(r.maxSlope * kDeg2Rad) * norm / maxRise);
  const float runIn = 25;  // hills grow to full height over this distance after the flat start
  const float x0 = -30, x1 = r.length + 60;
  std::vector<Vec2> pts;
  pts.reserve(static_cast<size_t>((x1 - x0) / r.step) + 8);
  // The hills first, then a pass that lets them rise and fall no steeper than maxSlope
  // (where the blends into the calm zones would), then the jumps and pits on top.
  for (float x = x0; x <= x1 + 1e-3f; x += r.step) {
    float h = r.baseHeight;
    if (x > r.startFlat && x < r.length + 20) {
      float s = 0;
      for (auto& w : waves) s += w.a * std::sin(w.k * (x - r.startFlat) + w.phase);
      // Every level starts level with the flat start: subtract the value at the start point.
      float s0 = 0;
      for (auto& w : waves) s0 += w.a * std::sin(w.phase);
      float grow = std::clamp((x - r.startFlat) / runIn, 0.0f, 1.0f);
      float fade = std::clamp((r.length + 20 - x) / 20, 0.0f, 1.0f);
      // The hills calm down around a jump, so the ramp is met at speed and the landing is fair.
      float calm = 1;
      for (const auto& j : r.jumps) {
        float from = j.x - j.length - 18, to = j.x + 14;
        float d = x < from ? from - x : x > to ? x - to : 0;
        float t = std::clamp(d / 12, 0.0f, 1.0f);
        calm = std::min(calm, 0.2f + 0.8f * t * t * (3 - 2 * t));
      }
      h += height * (s - s0) / norm * grow * grow * (3 - 2 * grow) * fade * calm;
    }
    pts.push_back({x, h});
  }
  const float maxStep = std::tan(r.maxSlope * kDeg2Rad) * r.step;
  for (size_t i = 1; i < pts.size(); ++i)
    pts[i].y = pts[i - 1].y + std::clamp(pts[i].y - pts[i - 1].y, -maxStep, maxStep);
  for (auto& p : pts) {
    for (const auto& j : r.jumps) {
      float start = j.x - j.length;
      if (p.x > start && p.x <= j.x) p.y += j.height * (p.x - start) / j.length;
    }
    for (const auto& pit : r.pits)
      if (p.x > pit.x && p.x < pit.x + pit.width) p.y -= pit.depth;
  }
  return pts;
}

void LevelData::generateSurface() { surface = generateTerrain(terrain); }

LevelData LevelData::fromJson(const nlohmann::json& j, const std::string& file) {
  const Fields in(file);
  if (!j.is_object()) in.bad("(top)", "must be an object");
  LevelData d;
  d.number = in.whole(j, "number", "", 1, levels::kCount);
  d.scene = levels::sceneName(d.number);
  if (j.contains("theme")) {
    if (!j.at("theme").is_string()) in.bad("theme", "must be a text");
    d.theme = j.at("theme").get<std::string>();
  }
  if (!j.contains("terrain") || !j.at("terrain").is_object()) in.bad("terrain", "must be an object");
  const auto& t = j.at("terrain");
  auto& r = d.terrain;
  if (!t.contains("seed") || !t.at("seed").is_number_unsigned()) in.bad("terrain.seed", "must be a whole number >= 0");
  r.seed = t.at("seed").get<uint64_t>();
  r.length = in.number(t, "length", r.length, "terrain", 50, 5000);
  r.hillHeight = in.number(t, "hillHeight", r.hillHeight, "terrain", 0, 40);
  r.steepness = in.number(t, "steepness", r.steepness, "terrain", 0, 1);
  r.startFlat = in.number(t, "startFlat", r.startFlat, "terrain", 0, 200);
  r.step = in.number(t, "step", r.step, "terrain", 0.1f, 4);
  r.baseHeight = in.number(t, "baseHeight", r.baseHeight, "terrain", -100, 100);
  r.maxSlope = in.number(t, "maxSlope", r.maxSlope, "terrain", 5, 60);
  if (t.contains("jumps")) {
    int i = 0;
    for (const auto& e : in.list(t, "jumps", "terrain", kMostJumps)) {
      std::string w = fmt::format("terrain.jumps[{}]", i++);
      if (!e.is_object()) in.bad(w, "must be an object");
      LevelJump jp;
      jp.x = in.number(e, "x", -1, w, 0, r.length);
      if (jp.x < 0) in.bad(w + ".x", "is missing");
      jp.height = in.number(e, "height", jp.height, w, 0, 20);
      jp.length = in.number(e, "length", jp.length, w, 1, 100);
      r.jumps.push_back(jp);
    }
  }
  if (t.contains("pits")) {
    int i = 0;
    for (const auto& e : in.list(t, "pits", "terrain", kMostPits)) {
      std::string w = fmt::format("terrain.pits[{}]", i++);
      if (!e.is_object()) in.bad(w, "must be an object");
      LevelPit p;
      p.x = in.number(e, "x", -1, w, 0, r.length);
      if (p.x < 0) in.bad(w + ".x", "is missing");
      p.width = in.number(e, "width", p.width, w, 0.5f, 30);
      p.depth = in.number(e, "depth", p.depth, w, 0.5f, 50);
      r.pits.push_back(p);
    }
  }
  if (!j.contains("goal")) in.bad("goal", "is missing");
  d.goal = in.number(j, "goal", d.goal, "", 20, r.length + 40);
  d.carSpawnHeight = in.number(j, "carspawneheight", d.carSpawnHeight, "", -50, 100);
  d.spawnDistance = in.number(j, "spawndistance", d.spawnDistance, "", 0, 500);
  d.cameraSize = in.number(j, "cameraSize", d.cameraSize, "", 2, 30);
  // Pars are whole numbers; a level without one has no star for it.
  auto par = [&](const char* key, int hi) {
    if (!j.contains(key)) return 0;
    const auto& v = j.at(key);
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > hi)
      in.bad(key, fmt::format("must be a whole number from 0 to {}", hi));
    return v.get<int>();
  };
  d.parTime = par(keys::kParTimeField, 3600);
  d.parKills = par(keys::kParKillsField, 10000);
  if (j.contains("pools")) {
    const auto& p = j.at("pools");
    if (!p.is_object()) in.bad("pools", "must be an object");
    d.bulletPool = static_cast<int>(in.number(p, "bullet", static_cast<float>(d.bulletPool), "pools", 0, 500));
  }
  if (j.contains("things")) {
    int i = 0;
    const Vec2 lowest{-30, -kThingDepth}, highest{r.length + 60, kThingHeight};
    for (const auto& e : in.list(j, "things", "", kMostThings)) {
      std::string w = fmt::format("things[{}]", i++);
      if (!e.is_object()) in.bad(w, "must be an object");
      LevelThing th;
      if (!e.contains("kind") || !e.at("kind").is_string()) in.bad(w + ".kind", "must be a text");
      th.kind = e.at("kind").get<std::string>();
      if (!findLevelThingKind(th.kind)) in.bad(w + ".kind", "must be one of " + levelThingKindNames());
      if (!e.contains("at")) in.bad(w + ".at", "is missing");
      th.position = in.pair(e.at("at"), w + ".at", lowest, highest);
      if (e.contains("size")) th.size = in.pair(e.at("size"), w + ".size", {0, 0}, {kLargestThing, kLargestThing});
      d.things.push_back(th);
    }
  }
  d.generateSurface();
  return d;
}

LevelData LevelData::load(const std::string& path) { return fromJson(Fields::readFile(path), path); }

}  // namespace dv
