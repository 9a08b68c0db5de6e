/*
 * Reads the build's JSON settings into a struct that starts out with usable defaults. load()
 * parses the file and passes each field to a small reader that overwrites its target only when the
 * value is valid, so one bad field does not cost the others. Problems gather as lines in an
 * optional error string instead of being thrown. get() keeps one loaded copy for the whole program
 * and logs those lines, while override() swaps or drops that copy.
 */
#include "services/BuildSettings.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Resources.h"
#include "services/ServiceKeys.h"

namespace dv {

namespace {

// The one cached copy; null means not loaded yet. As a function-local static it is built on first
// call, so static initialisers elsewhere can already use it.
std::unique_ptr<BuildSettings>& current() {
  static std::unique_ptr<BuildSettings> s;
  return s;
}

// Puts the newline before a line rather than after it, so the text never ends in an empty line. A
// null errors drops the message.
void note(std::string* errors, const std::string& line) {
  if (!errors) return;
  if (!errors->empty()) *errors += "\n";
  *errors += line;
}

// Reads a string field at a JSON path like "leaderboards.google"; absent fields keep the default.
void readString(const nlohmann::json& doc, const std::string& path, const char* section, const char* key,
                std::string& out, std::string* errors) {
  const nlohmann::json* node = &doc;
  // Used in messages only, for example "leaderboards.google"; the lookup itself goes through
  // section and key.
  std::string field = key;
  if (section) {
    field = std::string(section) + "." + key;
    auto it = doc.find(section);
    // A missing section is as acceptable as a missing field and is not reported; only a section of
    // the wrong type is.
    if (it == doc.end()) return;
    if (!it->is_object()) {
      note(errors, path + ": \"" + section + "\" must be an object");
      return;
    }
    node = &*it;
  }
  auto it = node->find(key);
  if (it == node->end()) return;
  if (!it->is_string()) {
    note(errors, path + ": \"" + field + "\" must be a string");
    return;
  }
  out = it->get<std::string>();
}

// A whole number from 0 to 1000000 at `field` of `obj`; absent keeps `out`.
void readAmount(const nlohmann::json& obj, const std::string& path, const std::string& field, const char* key, int& out,
                std::string* errors) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  // The type test has to come first, because get<long long>() throws on a string. A value written
  // as 5.0 is stored as a float and is refused, while 0 and 1000000 both pass.
  if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1000000)
    note(errors, path + ": \"" + field + "\" must be a whole number from 0 to 1000000");
  else
    out = it->get<int>();
}

// The calendar is taken whole or not at all: one bad day keeps the default (none).
void readCalendar(const nlohmann::json& doc, const std::string& path, BuildSettings& s, std::string* errors) {
  namespace field = keys::settings;
  auto it = doc.find(field::kDailyRewards);
  if (it == doc.end()) return;
  if (!it->is_array()) {
    note(errors, path + ": \"" + field::kDailyRewards + "\" must be an array of days");
    return;
  }
  // Kept apart from errors so that its being empty tells whether this calendar is good, whatever
  // earlier fields have reported.
  std::string problems;
  std::vector<DailyRewardDay> days;
  for (size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& day = (*it)[i];
    std::string at = std::string(field::kDailyRewards) + "[" + std::to_string(i) + "]";
    if (!day.is_object()) {
      note(&problems, path + ": \"" + at + "\" must be an object");
      // Goes on to the next day, so one run reports the faults of every day and not just the
      // first.
      continue;
    }
    DailyRewardDay d;
    // readAmount() accepts an absent key silently, so a day without a reward has to be caught
    // here. Unit and sprite may be absent and then stay empty.
    if (!day.contains(field::kReward)) note(&problems, path + ": \"" + at + "." + field::kReward + "\" is missing");
    readAmount(day, path, at + "." + field::kReward, field::kReward, d.reward, &problems);
    for (auto [key, out] : {std::pair{field::kUnit, &d.unit}, std::pair{field::kSprite, &d.sprite}}) {
      auto f = day.find(key);
      if (f == day.end()) continue;
      if (f->is_string()) *out = f->get<std::string>();
      else note(&problems, path + ": \"" + at + "." + key + "\" must be a string");
    }
    days.push_back(d);
  }
  if (!problems.empty()) {
    note(errors, problems);
    return;
  }
  // Reached only when every day was good. An empty array also gets here and gives an empty
  // calendar.
  s.dailyRewards = std::move(days);
}

}  // namespace

BuildSettings BuildSettings::load(const std::string& path, std::string* errors) {
  BuildSettings s;
  RegularFile file = readRegularFile(path);
  if (!file.read()) {
    note(errors, file.error + "; using the default build settings");
    return s;
  }
  // The false argument turns parse exceptions off: malformed text yields a discarded value, which
  // the next check treats like a document that is not an object.
  nlohmann::json doc = nlohmann::json::parse(file.content, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    note(errors, path + ": not a JSON object; using the default build settings");
    return s;
  }
  namespace field = keys::settings;
  if (auto it = doc.find(field::kStore); it != doc.end()) {
    // A value that is not a string becomes nullopt just like an unknown name, so both give the
    // same message and the store stays None.
    auto st = it->is_string() ? storeFromName(it->get<std::string>()) : std::nullopt;
    if (!st) {
      note(errors, path + ": \"" + field::kStore + "\" must be \"" + keys::stores::kNone + "\", \"" + keys::stores::kGoogle +
                      "\" or \"" + keys::stores::kHuawei + "\"");
    } else {
      s.store = *st;
    }
  }
  readString(doc, path, nullptr, field::kProductName, s.productName, errors);
  readString(doc, path, field::kLeaderboards, field::kGoogle, s.googleLeaderboardId, errors);
  readString(doc, path, field::kLeaderboards, field::kHuawei, s.huaweiLeaderboardId, errors);
  readString(doc, path, field::kAdUnits, field::kGoogle, s.googleAdId, errors);
  readString(doc, path, field::kAdUnits, field::kHuawei, s.huaweiAdId, errors);
  // The key is passed twice because it sits at the top level, where the name shown in messages
  // equals the key looked up; calendar days pass a longer name such as "[0]" plus the field.
  readAmount(doc, path, field::kRewardValue, field::kRewardValue, s.rewardValue, errors);
  readAmount(doc, path, field::kFollowReward, field::kFollowReward, s.followReward, errors);
  readCalendar(doc, path, s, errors);
  readString(doc, path, field::kLinks, field::kInstagram, s.links.instagram, errors);
  readString(doc, path, field::kLinks, field::kFacebook, s.links.facebook, errors);
  readString(doc, path, field::kLinks, field::kDeveloperPage, s.links.developerPage, errors);
  readString(doc, path, field::kLinks, field::kStorePage, s.links.storePage, errors);
  readString(doc, path, field::kLinks, field::kOtherGame, s.links.otherGame, errors);
  if (auto it = doc.find(field::kServices); it != doc.end()) {
    if (!it->is_object()) {
      note(errors, path + ": \"" + field::kServices + "\" must be an object");
    } else {
      // A mode given by name, read with the flag's own parser.
      auto mode = [&](const char* key, auto parse, auto& out, const char* choices) {
        // An absent mode keeps its default without a message, and a bad one does not stop the
        // modes after it from being read.
        auto f = it->find(key);
        if (f == it->end()) return;
        auto v = f->is_string() ? parse(f->template get<std::string>()) : std::nullopt;
        if (!v)
          note(errors, path + ": \"" + field::kServices + "." + key + "\" must be one of " + choices);
        else
          out = *v;
      };
      mode(field::kNetwork, stores::parseNetworkMode, s.network, "ok, offline, slow, flaky");
      mode(field::kAdverts, stores::parseAdvertMode, s.adverts, "auto, watch, skip, fail-load, fail-show");
      mode(field::kSignIn, stores::parsePromptAnswer, s.signIn, "ask, accept, refuse");
      if (auto f = it->find(field::kAdvertSeconds); f != it->end()) {
        // Any JSON number will do here, whole or fractional, and both ends of the range are
        // accepted.
        if (!f->is_number() || f->get<double>() < 0.5 || f->get<double>() > 60)
          note(errors, path + ": \"" + field::kServices + "." + field::kAdvertSeconds + "\" must be a number from 0.5 to 60");
        else
          s.advertSeconds = f->get<double>();
      }
    }
  }
  return s;
}

const BuildSettings& BuildSettings::get() {
  // A reference to the cache slot itself, so the assignment below fills the cache and later calls
  // skip the file. A failed load is cached too, as defaults, and is therefore logged once.
  auto& s = current();
  if (!s) {
    std::string errors;
    s = std::make_unique<BuildSettings>(load(resources::assetPath(keys::settings::kFile), &errors));
    if (!errors.empty()) log::warn("{}", errors);
  }
  return *s;
}

// Copies the given settings, so the caller may discard its own. The old object is destroyed either
// way, so a reference kept from get() must not be used after this call.
void BuildSettings::override(const BuildSettings* settings) {
  current() = settings ? std::make_unique<BuildSettings>(*settings) : nullptr;
}

}  // namespace dv
