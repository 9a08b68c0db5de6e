#pragma once
// What a run reports: events with their real time (toasts, scene loads, menus, the level
// finish, analytics, adverts, log lines) and sections that the game fills at the end
// (the car, the save file, the preferences). The headless runner writes it as JSON.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dv::report {

void event(const std::string& type, nlohmann::json data = nlohmann::json::object());
/// Whether an event would be kept or looked at (a report is being made, or a pattern waits
/// for its first match); callers that build an event's fields can skip them otherwise.
bool recording();
/// A toast; consecutive identical toasts collapse into one event with a count.
void toast(const std::string& text, double seconds);
using Section = std::function<nlohmann::json()>;
/// A section of the final report; a section returning null is left out.
void setSection(const std::string& name, Section fill);
/// Real time of the first event matching a pattern: an event type ("level_finished"), or
/// type + ":" + name ("scene_load:Level1.2"), or "menu:" + role.
std::optional<double> firstMatch(std::string_view pattern);
/// Events recorded so far (at most the limit; the oldest go first).
size_t eventCount();
const nlohmann::json& events();
/// The most events kept; older ones are dropped and counted in the report as
/// "events_dropped". Matching (firstMatch) sees every event, kept or not, once its pattern
/// was asked for.
inline constexpr size_t kDefaultEventLimit = 100000;
void setEventLimit(size_t limit);
size_t droppedEventCount();
nlohmann::json build();
void clear();
/// Whether analytics events are also written to a JSON-lines file.
void setAnalyticsFile(const std::string& path);
/// A usage-analytics custom event: recorded as an "analytics" event and appended to the file.
void analytics(const std::string& name);

}  // namespace dv::report
