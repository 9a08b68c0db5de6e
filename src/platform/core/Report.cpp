#include "platform/core/Report.h"

#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace dv::report {

namespace {
struct State {
  nlohmann::json events = nlohmann::json::array();
  long lastToast = -1;  // index of the last toast event, -1 after any other toast-breaking call
  std::string lastToastText;
  double lastToastSeconds = 0;
  std::vector<std::pair<std::string, Section>> sections;
  struct Scan { size_t next = 0; std::optional<double> found; };
  std::map<std::string, Scan, std::less<>> scans;
  std::string analyticsFile;
};
State& st() {
  static State s;
  return s;
}
double now() { return Engine::exists() ? Time::unscaledTime() : 0.0; }

bool matches(const nlohmann::json& e, std::string_view pattern) {
  auto colon = pattern.find(':');
  std::string_view type = pattern.substr(0, colon);
  if (e.value("type", std::string()) != type) return false;
  if (colon == std::string_view::npos) return true;
  std::string_view name = pattern.substr(colon + 1);
  for (const char* field : {"name", "role", "purpose", "text"})
    if (e.contains(field) && e[field].is_string() && e[field].get<std::string>() == name) return true;
  return false;
}
}  // namespace

void event(const std::string& type, nlohmann::json data) {
  nlohmann::json e = {{"t", now()}, {"type", type}};
  if (data.is_object())
    for (auto& [k, v] : data.items()) e[k] = v;
  st().events.push_back(std::move(e));
}

void toast(const std::string& text, double seconds) {
  State& s = st();
  if (s.lastToast >= 0 && static_cast<size_t>(s.lastToast) < s.events.size() && s.lastToastText == text &&
      s.lastToastSeconds == seconds) {
    auto& e = s.events[static_cast<size_t>(s.lastToast)];
    e["count"] = e.value("count", 1) + 1;
    return;
  }
  event("toast", {{"text", text}, {"seconds", seconds}, {"count", 1}});
  s.lastToast = static_cast<long>(s.events.size()) - 1;
  s.lastToastText = text;
  s.lastToastSeconds = seconds;
}

void setSection(const std::string& name, Section fill) {
  for (auto& [n, f] : st().sections)
    if (n == name) {
      f = std::move(fill);
      return;
    }
  st().sections.emplace_back(name, std::move(fill));
}

std::optional<double> firstMatch(std::string_view pattern) {
  State& s = st();
  auto it = s.scans.find(pattern);
  if (it == s.scans.end()) it = s.scans.emplace(std::string(pattern), State::Scan{}).first;
  auto& scan = it->second;
  if (scan.found) return scan.found;
  for (; scan.next < s.events.size(); ++scan.next) {
    const auto& e = s.events[scan.next];
    if (matches(e, pattern)) {
      scan.found = e.value("t", 0.0);
      return scan.found;
    }
  }
  return std::nullopt;
}

size_t eventCount() { return st().events.size(); }
const nlohmann::json& events() { return st().events; }

nlohmann::json build() {
  nlohmann::json out = nlohmann::json::object();
  out["events"] = st().events;
  for (auto& [name, fill] : st().sections) {
    if (!fill) continue;
    nlohmann::json v = fill();
    if (!v.is_null()) out[name] = std::move(v);
  }
  return out;
}

void clear() {
  State& s = st();
  s.events = nlohmann::json::array();
  s.lastToast = -1;
  s.scans.clear();
  s.sections.clear();
}

void setAnalyticsFile(const std::string& path) { st().analyticsFile = path; }

void analytics(const std::string& name) {
  event("analytics", {{"name", name}});
  if (st().analyticsFile.empty()) return;
  std::ofstream f(st().analyticsFile, std::ios::app);
  if (f) f << nlohmann::json({{"t", now()}, {"name", name}}).dump() << "\n";
}

}  // namespace dv::report
