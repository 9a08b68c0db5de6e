#pragma once
// Reading the game's JSON data files (cars, levels, zombies, the economy): each reader names
// the file it reads, and every refusal names that file and the field, as
//   levels/Level1.3.json: field "terrain.length": must lie between 50 and 5000
// Error is the exception the caller's data throws (game::AssetError, LevelDataError).
#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/core/RegularFile.h"

namespace dv {

template <class Error>
class JsonFields {
 public:
  using json = nlohmann::json;

  explicit JsonFields(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }

  /// Reads and parses the file at `path`; `file` (what messages name) defaults to it.
  static json readFile(const std::string& path, const std::string& file = "") {
    const std::string& shown = file.empty() ? path : file;
    RegularFile in = readRegularFile(path);
    if (!in.read()) throw Error(fmt::format("{}: cannot read the file ({})", shown, in.error));
    try {
      return json::parse(in.content);
    } catch (const json::exception& e) {
      // Parse errors, and numbers too large for any type ("1e999"), which the library
      // reports as out of range instead.
      throw Error(fmt::format("{}: not valid JSON: {}", shown, e.what()));
    }
  }

  /// The dotted name of `key` inside `where` ("terrain" + "seed" gives "terrain.seed").
  static std::string field(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
  }

  [[noreturn]] void bad(const std::string& fieldName, const std::string& why) const {
    throw Error(fmt::format("{}: field \"{}\": {}", file_, fieldName, why));
  }

  /// j[key], which must be there.
  const json& need(const json& j, const std::string& key, const std::string& where = "") const {
    if (!j.is_object() || !j.contains(key)) bad(field(where, key), "is missing");
    return j.at(key);
  }

  /// j[key]: an object.
  const json& object(const json& j, const std::string& key, const std::string& where = "") const {
    const json& v = need(j, key, where);
    if (!v.is_object()) bad(field(where, key), "must be an object");
    return v;
  }

  /// A number in [lo, hi] that must be there.
  float number(const json& j, const std::string& key, const std::string& where, float lo, float hi) const {
    return inRange(need(j, key, where), field(where, key), lo, hi);
  }
  /// A number in [lo, hi], or `def` when j has no `key`.
  float number(const json& j, const std::string& key, float def, const std::string& where, float lo, float hi) const {
    if (!j.is_object() || !j.contains(key)) return def;
    return inRange(j.at(key), field(where, key), lo, hi);
  }
  /// A whole number in [lo, hi] that must be there.
  int whole(const json& j, const std::string& key, const std::string& where, int lo, int hi) const {
    const json& v = need(j, key, where);
    std::string f = field(where, key);
    if (!v.is_number_integer()) bad(f, "must be a whole number");
    long long n = v.get<long long>();
    if (n < lo || n > hi) bad(f, fmt::format("must lie between {} and {}", lo, hi));
    return static_cast<int>(n);
  }

  /// A text that must be there; `what` says what it names.
  std::string text(const json& j, const std::string& key, const std::string& where = "",
                   const char* what = "must be a text") const {
    const json& v = need(j, key, where);
    if (!v.is_string()) bad(field(where, key), what);
    return v.get<std::string>();
  }

  /// A pair of numbers [x, y].
  Vec2 pair(const json& v, const std::string& fieldName) const {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      bad(fieldName, "must be a pair of numbers [x, y]");
    const float lowest = std::numeric_limits<float>::lowest(), highest = std::numeric_limits<float>::max();
    return {inRange(v[0], fieldName + "[0]", lowest, highest), inRange(v[1], fieldName + "[1]", lowest, highest)};
  }
  /// A pair of numbers [x, y], x in [lo.x, hi.x] and y in [lo.y, hi.y].
  Vec2 pair(const json& v, const std::string& fieldName, Vec2 lo, Vec2 hi) const {
    if (!v.is_array() || v.size() != 2) bad(fieldName, "must be a pair of numbers [x, y]");
    return {inRange(v[0], fieldName + "[0]", lo.x, hi.x), inRange(v[1], fieldName + "[1]", lo.y, hi.y)};
  }
  /// j[key]: a list of at most `most` entries.
  const json& list(const json& j, const std::string& key, const std::string& where, size_t most) const {
    const json& v = need(j, key, where);
    if (!v.is_array()) bad(field(where, key), "must be a list");
    if (v.size() > most) bad(field(where, key), fmt::format("must hold at most {} entries, not {}", most, v.size()));
    return v;
  }

 private:
  float inRange(const json& v, const std::string& f, float lo, float hi) const {
    if (!v.is_number()) bad(f, "must be a number");
    // Read wide: a double beyond float's range must be refused, not turned into infinity.
    double wide = v.get<double>();
    if (!std::isfinite(wide) || wide < lo || wide > hi) bad(f, fmt::format("must lie between {} and {}", lo, hi));
    float x = static_cast<float>(wide);
    if (!std::isfinite(x) || x < lo || x > hi) bad(f, fmt::format("must lie between {} and {}", lo, hi));
    return x;
  }

  std::string file_;
};

}  // namespace dv
