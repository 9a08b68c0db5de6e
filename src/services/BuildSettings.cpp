#include "services/BuildSettings.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "services/ServiceKeys.h"

namespace dv {

namespace {

std::unique_ptr<BuildSettings>& current() {
  static std::unique_ptr<BuildSettings> s;
  return s;
}

void note(std::string* errors, const std::string& line) {
  if (!errors) return;
  if (!errors->empty()) *errors += "\n";
  *errors += line;
}

// Reads a string field at a JSON path like "leaderboards.google"; absent fields keep the default.
void readString(const nlohmann::json& doc, const std::string& path, const char* section, const char* key,
                std::string& out, std::string* errors) {
  const nlohmann::json* node = &doc;
  std::string field = key;
  if (section) {
    field = std::string(section) + "." + key;
    auto it = doc.find(section);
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
  if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1000000)
    note(errors, path + ": \"" + field + "\" must be a whole number from 0 to 1000000");
  else
    out = it->get<int>();
}

// The calendar is taken whole or not at all: one bad day keeps the default (none).
void readCalendar(const nlohmann::json& doc, const std::string& path, BuildSettings& s, std::string* errors) {
  namespace field = keys::settings;
  auto it = doc.find(field::dailyRewards);
  if (it == doc.end()) return;
  if (!it->is_array()) {
    note(errors, path + ": \"" + field::dailyRewards + "\" must be an array of days");
    return;
  }
  std::string problems;
  std::vector<DailyRewardDay> days;
  for (size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& day = (*it)[i];
    std::string at = std::string(field::dailyRewards) + "[" + std::to_string(i) + "]";
    if (!day.is_object()) {
      note(&problems, path + ": \"" + at + "\" must be an object");
      continue;
    }
    DailyRewardDay d;
    if (!day.contains(field::reward)) note(&problems, path + ": \"" + at + "." + field::reward + "\" is missing");
    readAmount(day, path, at + "." + field::reward, field::reward, d.reward, &problems);
    for (auto [key, out] : {std::pair{field::unit, &d.unit}, std::pair{field::sprite, &d.sprite}}) {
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
  s.dailyRewards = std::move(days);
}

}  // namespace

BuildSettings BuildSettings::load(const std::string& path, std::string* errors) {
  BuildSettings s;
  std::ifstream in(path);
  if (!in) {
    note(errors, path + ": cannot be read; using the default build settings");
    return s;
  }
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    note(errors, path + ": not a JSON object; using the default build settings");
    return s;
  }
  namespace field = keys::settings;
  if (auto it = doc.find(field::store); it != doc.end()) {
    auto st = it->is_string() ? storeFromName(it->get<std::string>()) : std::nullopt;
    if (!st) {
      note(errors, path + ": \"" + field::store + "\" must be \"" + keys::stores::none + "\", \"" + keys::stores::google +
                      "\" or \"" + keys::stores::huawei + "\"");
    } else if (*st != Store::None) {
      // The desktop build carries no store services or advert clients.
      note(errors, path + ": \"" + field::store + "\" " + storeName(*st) + " has no services in this build; using " +
                      keys::stores::none);
    } else {
      s.store = *st;
    }
  }
  readString(doc, path, nullptr, field::productName, s.productName, errors);
  readString(doc, path, field::leaderboards, field::google, s.googleLeaderboardId, errors);
  readString(doc, path, field::leaderboards, field::huawei, s.huaweiLeaderboardId, errors);
  readString(doc, path, field::adUnits, field::google, s.googleAdId, errors);
  readString(doc, path, field::adUnits, field::huawei, s.huaweiAdId, errors);
  readAmount(doc, path, field::rewardValue, field::rewardValue, s.rewardValue, errors);
  readAmount(doc, path, field::followReward, field::followReward, s.followReward, errors);
  readCalendar(doc, path, s, errors);
  readString(doc, path, field::links, field::instagram, s.links.instagram, errors);
  readString(doc, path, field::links, field::facebook, s.links.facebook, errors);
  readString(doc, path, field::links, field::developerPage, s.links.developerPage, errors);
  readString(doc, path, field::links, field::storePage, s.links.storePage, errors);
  readString(doc, path, field::links, field::otherGame, s.links.otherGame, errors);
  return s;
}

const BuildSettings& BuildSettings::get() {
  auto& s = current();
  if (!s) {
    std::string errors;
    s = std::make_unique<BuildSettings>(load(resources::assetPath(keys::settings::file), &errors));
    if (!errors.empty()) log::warn("{}", errors);
  }
  return *s;
}

void BuildSettings::override(const BuildSettings* settings) {
  current() = settings ? std::make_unique<BuildSettings>(*settings) : nullptr;
}

}  // namespace dv
