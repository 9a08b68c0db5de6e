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
    } else {
      s.store = *st;
    }
  }
  readString(doc, path, nullptr, field::productName, s.productName, errors);
  readString(doc, path, field::leaderboards, field::google, s.googleLeaderboardId, errors);
  readString(doc, path, field::leaderboards, field::huawei, s.huaweiLeaderboardId, errors);
  readString(doc, path, field::adUnits, field::google, s.googleAdId, errors);
  readString(doc, path, field::adUnits, field::huawei, s.huaweiAdId, errors);
  if (auto it = doc.find(field::rewardValue); it != doc.end()) {
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1000000)
      note(errors, path + ": \"" + field::rewardValue + "\" must be a whole number from 0 to 1000000");
    else
      s.rewardValue = it->get<int>();
  }
  if (auto it = doc.find(field::services); it != doc.end()) {
    if (!it->is_object()) {
      note(errors, path + ": \"" + field::services + "\" must be an object");
    } else {
      // A mode given by name, read with the flag's own parser.
      auto mode = [&](const char* key, auto parse, auto& out, const char* choices) {
        auto f = it->find(key);
        if (f == it->end()) return;
        auto v = f->is_string() ? parse(f->template get<std::string>()) : std::nullopt;
        if (!v)
          note(errors, path + ": \"" + field::services + "." + key + "\" must be one of " + choices);
        else
          out = *v;
      };
      mode(field::network, stores::parseNetworkMode, s.network, "ok, offline, slow, flaky");
      mode(field::adverts, stores::parseAdvertMode, s.adverts, "auto, watch, skip, fail-load, fail-show");
      mode(field::signIn, stores::parsePromptAnswer, s.signIn, "ask, accept, refuse");
      if (auto f = it->find(field::advertSeconds); f != it->end()) {
        if (!f->is_number() || f->get<double>() < 0.5 || f->get<double>() > 60)
          note(errors, path + ": \"" + field::services + "." + field::advertSeconds + "\" must be a number from 0.5 to 60");
        else
          s.advertSeconds = f->get<double>();
      }
    }
  }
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
