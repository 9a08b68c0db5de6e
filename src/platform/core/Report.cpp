/*
 * Keeps a run's events in a bounded queue and answers questions about them from one shared state
 * object. An event is stamped with the time, offered to the patterns still waiting for a match,
 * appended, and then the queue is trimmed from the front. The count of dropped events turns queue
 * positions into lasting numbers, which is how a repeated toast finds its earlier event. The JSON
 * array of events is rebuilt only when asked for after a change, and the final report joins it
 * with the sections' results.
 */
#include "platform/core/Report.h"

#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace dv::report {

namespace {
struct State {
  std::deque<nlohmann::json> events;
  size_t limit = kDefaultEventLimit;
  size_t dropped = 0;  // events dropped from the front; an event's number is dropped + index
  nlohmann::json cache = nlohmann::json::array();
  bool cacheStale = false;
  long lastToast = -1;  // number of the last toast event, -1 after any other toast-breaking call
  std::string lastToastText;
  double lastToastSeconds = 0;
  std::vector<std::pair<std::string, Section>> sections;
  // Empty while the pattern has been asked for but has not matched yet.
  struct Scan { std::optional<double> found; };
  std::map<std::string, Scan, std::less<>> scans;
  std::string analyticsFile;
};
State& st() {
  static State s;
  return s;
}
double now() { return Engine::exists() ? Time::unscaledTime() : 0.0; }

// The split is at the first colon, so a name may hold colons itself. "level_finished" compares the
// type alone; "scene_load:Level1.2" also needs one of the four fields to equal "Level1.2".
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

void trim(State& s) {
  while (s.events.size() > s.limit) {
    s.events.pop_front();
    ++s.dropped;
  }
}
}  // namespace

bool recording() {
  const State& s = st();
  if (s.limit > 0) return true;
  for (const auto& [pattern, scan] : s.scans)
    if (!scan.found) return true;
  return false;
}

void event(const std::string& type, nlohmann::json data) {
  State& s = st();
  // Nothing keeps or looks for events (a game without a report): count it as dropped.
  if (!recording()) {
    ++s.dropped;
    return;
  }
  nlohmann::json e = {{"t", now()}, {"type", type}};
  // Fields of the data overwrite the stamp if they are called "t" or "type"; data that is not an
  // object adds nothing.
  if (data.is_object())
    for (auto& [k, v] : data.items()) e[k] = v;
  // Patterns already asked for see every event, even one about to be dropped.
  for (auto& [pattern, scan] : s.scans)
    if (!scan.found && matches(e, pattern)) scan.found = e.value("t", 0.0);
  s.events.push_back(std::move(e));
  s.cacheStale = true;
  trim(s);
}

void toast(const std::string& text, double seconds) {
  State& s = st();
  long index = s.lastToast - static_cast<long>(s.dropped);
  // Other events in between do not prevent merging, as only the last toast is compared. With 10
  // events dropped, toast number 12 is at index 2; after 13 drops the index is -1 and a new event
  // is made.
  if (s.lastToast >= 0 && index >= 0 && static_cast<size_t>(index) < s.events.size() && s.lastToastText == text &&
      s.lastToastSeconds == seconds) {
    auto& e = s.events[static_cast<size_t>(index)];
    e["count"] = e.value("count", 1) + 1;
    s.cacheStale = true;
    return;
  }
  event("toast", {{"text", text}, {"seconds", seconds}, {"count", 1}});
  // The newest event's number: 10 dropped and 3 kept give 12.
  s.lastToast = static_cast<long>(s.dropped + s.events.size()) - 1;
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

// The first call for a pattern registers it even without a match, and later calls return the
// stored answer without searching. Events dropped before that first call cannot be found.
std::optional<double> firstMatch(std::string_view pattern) {
  State& s = st();
  auto it = s.scans.find(pattern);
  if (it == s.scans.end()) it = s.scans.emplace(std::string(pattern), State::Scan{}).first;
  else
    return it->second.found;
  // A new pattern looks through the events kept so far; later events update it as they come.
  auto& scan = it->second;
  for (const auto& e : s.events)
    if (matches(e, pattern)) {
      scan.found = e.value("t", 0.0);
      break;
    }
  return scan.found;
}

size_t eventCount() { return st().events.size(); }

// The reference is to the shared array, which a later call may rebuild.
const nlohmann::json& events() {
  State& s = st();
  if (s.cacheStale) {
    s.cache = nlohmann::json::array();
    for (const auto& e : s.events) s.cache.push_back(e);
    s.cacheStale = false;
  }
  return s.cache;
}

void setEventLimit(size_t limit) {
  State& s = st();
  s.limit = limit;
  trim(s);
  s.cacheStale = true;
}

size_t droppedEventCount() { return st().dropped; }

nlohmann::json build() {
  nlohmann::json out = nlohmann::json::object();
  out["events"] = events();
  if (st().dropped > 0) out["events_dropped"] = st().dropped;
  // The events were copied above, so those recorded by a fill function miss this report. A fill
  // function must not add or clear sections, which would upset this loop.
  for (auto& [name, fill] : st().sections) {
    if (!fill) continue;
    nlohmann::json v = fill();
    if (!v.is_null()) out[name] = std::move(v);
  }
  return out;
}

// The event limit and the analytics file stay as they were set.
void clear() {
  State& s = st();
  s.events.clear();
  s.dropped = 0;
  s.cache = nlohmann::json::array();
  s.cacheStale = false;
  s.lastToast = -1;
  s.scans.clear();
  s.sections.clear();
}

void setAnalyticsFile(const std::string& path) { st().analyticsFile = path; }

void analytics(const std::string& name) {
  event("analytics", {{"name", name}});
  if (st().analyticsFile.empty()) return;
  // Opened for appending and closed again on each call, so earlier lines are kept.
  std::ofstream f(st().analyticsFile, std::ios::app);
  if (f) f << nlohmann::json({{"t", now()}, {"name", name}}).dump() << "\n";
}

}  // namespace dv::report
