#include "scenes/LevelData.h"
#include "run/RunKeys.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <fmt/format.h>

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

[[noreturn]] void bad(const std::string& file, const std::string& field, const std::string& why) {
  throw LevelDataError(fmt::format("{}: field \"{}\": {}", file, field, why));
}

float num(const nlohmann::json& j, const char* key, float def, const std::string& file, const std::string& where,
          float lo, float hi) {
  if (!j.contains(key)) return def;
  const auto& v = j.at(key);
  std::string field = where.empty() ? key : where + "." + key;
  if (!v.is_number()) bad(file, field, "must be a number");
  float f = v.get<float>();
  if (!std::isfinite(f) || f < lo || f > hi) bad(file, field, fmt::format("must lie between {} and {}", lo, hi));
  return f;
}

Vec2 vec(const nlohmann::json& v, const std::string& file, const std::string& field) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    bad(file, field, "must be a pair of numbers [x, y]");
  return {v[0].get<float>(), v[1].get<float>()};
}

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
  if (!j.is_object()) bad(file, "(top)", "must be an object");
  LevelData d;
  if (!j.contains("number") || !j.at("number").is_number_integer()) bad(file, "number", "must be a whole number");
  d.number = j.at("number").get<int>();
  if (d.number < 1 || d.number > 45) bad(file, "number", "must lie between 1 and 45");
  d.scene = keys::levelName(d.number);
  if (j.contains("theme")) {
    if (!j.at("theme").is_string()) bad(file, "theme", "must be a text");
    d.theme = j.at("theme").get<std::string>();
  }
  if (!j.contains("terrain") || !j.at("terrain").is_object()) bad(file, "terrain", "must be an object");
  const auto& t = j.at("terrain");
  auto& r = d.terrain;
  if (!t.contains("seed") || !t.at("seed").is_number_unsigned()) bad(file, "terrain.seed", "must be a whole number >= 0");
  r.seed = t.at("seed").get<uint64_t>();
  r.length = num(t, "length", r.length, file, "terrain", 50, 5000);
  r.hillHeight = num(t, "hillHeight", r.hillHeight, file, "terrain", 0, 40);
  r.steepness = num(t, "steepness", r.steepness, file, "terrain", 0, 1);
  r.startFlat = num(t, "startFlat", r.startFlat, file, "terrain", 0, 200);
  r.step = num(t, "step", r.step, file, "terrain", 0.1f, 4);
  r.baseHeight = num(t, "baseHeight", r.baseHeight, file, "terrain", -100, 100);
  r.maxSlope = num(t, "maxSlope", r.maxSlope, file, "terrain", 5, 60);
  if (t.contains("jumps")) {
    if (!t.at("jumps").is_array()) bad(file, "terrain.jumps", "must be a list");
    int i = 0;
    for (const auto& e : t.at("jumps")) {
      std::string w = fmt::format("terrain.jumps[{}]", i++);
      if (!e.is_object()) bad(file, w, "must be an object");
      LevelJump jp;
      jp.x = num(e, "x", -1, file, w, 0, r.length);
      if (jp.x < 0) bad(file, w + ".x", "is missing");
      jp.height = num(e, "height", jp.height, file, w, 0, 20);
      jp.length = num(e, "length", jp.length, file, w, 1, 100);
      r.jumps.push_back(jp);
    }
  }
  if (t.contains("pits")) {
    if (!t.at("pits").is_array()) bad(file, "terrain.pits", "must be a list");
    int i = 0;
    for (const auto& e : t.at("pits")) {
      std::string w = fmt::format("terrain.pits[{}]", i++);
      if (!e.is_object()) bad(file, w, "must be an object");
      LevelPit p;
      p.x = num(e, "x", -1, file, w, 0, r.length);
      if (p.x < 0) bad(file, w + ".x", "is missing");
      p.width = num(e, "width", p.width, file, w, 0.5f, 30);
      p.depth = num(e, "depth", p.depth, file, w, 0.5f, 50);
      r.pits.push_back(p);
    }
  }
  if (!j.contains("goal")) bad(file, "goal", "is missing");
  d.goal = num(j, "goal", d.goal, file, "", 20, r.length + 40);
  d.carSpawnHeight = num(j, "carspawneheight", d.carSpawnHeight, file, "", -50, 100);
  d.spawnDistance = num(j, "spawndistance", d.spawnDistance, file, "", 0, 500);
  d.cameraSize = num(j, "cameraSize", d.cameraSize, file, "", 2, 30);
  if (j.contains("pools")) {
    const auto& p = j.at("pools");
    if (!p.is_object()) bad(file, "pools", "must be an object");
    d.bulletPool = static_cast<int>(num(p, "bullet", static_cast<float>(d.bulletPool), file, "pools", 0, 500));
  }
  static const char* kinds[] = {"barrel", "box", "coin", "restart"};
  if (j.contains("things")) {
    if (!j.at("things").is_array()) bad(file, "things", "must be a list");
    int i = 0;
    for (const auto& e : j.at("things")) {
      std::string w = fmt::format("things[{}]", i++);
      if (!e.is_object()) bad(file, w, "must be an object");
      LevelThing th;
      if (!e.contains("kind") || !e.at("kind").is_string()) bad(file, w + ".kind", "must be a text");
      th.kind = e.at("kind").get<std::string>();
      if (std::find(std::begin(kinds), std::end(kinds), th.kind) == std::end(kinds))
        bad(file, w + ".kind", "must be one of barrel, box, coin, restart");
      if (!e.contains("at")) bad(file, w + ".at", "is missing");
      th.position = vec(e.at("at"), file, w + ".at");
      if (e.contains("size")) th.size = vec(e.at("size"), file, w + ".size");
      d.things.push_back(th);
    }
  }
  d.generateSurface();
  return d;
}

LevelData LevelData::load(const std::string& path) {
  std::ifstream f(path);
  if (!f) throw LevelDataError(fmt::format("{}: cannot open the level file", path));
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(f);
  } catch (const nlohmann::json::exception& e) {
    // Parse errors, and numbers too large for any type ("1e999"), which the library
    // reports as out of range instead.
    throw LevelDataError(fmt::format("{}: not valid JSON: {}", path, e.what()));
  }
  return fromJson(j, path);
}

}  // namespace dv
