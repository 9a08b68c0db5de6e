/*
 * Translates the mode enums to and from their flag words and works out the fallback login name and
 * cloud folder. Each enum has one table, which both lookup directions share, so a word parsed and
 * then named comes back the same.
 */
#include "platform/services/ServiceConfig.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/storage/DataDir.h"

namespace dv::stores {

namespace {

// A new mode needs a row here and a matching count. Without the row its name comes back empty; a
// count above the number of rows leaves a blank entry that empty text would match.
constexpr std::array<std::pair<std::string_view, NetworkMode>, 4> kNetworkModes{{
    {"ok", NetworkMode::Ok}, {"offline", NetworkMode::Offline}, {"slow", NetworkMode::Slow}, {"flaky", NetworkMode::Flaky}}};
constexpr std::array<std::pair<std::string_view, AdvertMode>, 5> kAdvertModes{{{"auto", AdvertMode::Auto},
                                                                                {"watch", AdvertMode::Watch},
                                                                                {"skip", AdvertMode::Skip},
                                                                                {"fail-load", AdvertMode::FailLoad},
                                                                                {"fail-show", AdvertMode::FailShow}}};
constexpr std::array<std::pair<std::string_view, PromptAnswer>, 3> kPromptAnswers{
    {{"ask", PromptAnswer::Ask}, {"accept", PromptAnswer::Accept}, {"refuse", PromptAnswer::Refuse}}};

// The match is exact and case-sensitive, so "ok" is found while "OK" gives nullopt, and the caller
// decides what an unknown word means.
template <typename Table>
auto findByName(const Table& table, std::string_view text) -> std::optional<decltype(table[0].second)> {
  for (const auto& [name, value] : table)
    if (name == text) return value;
  return std::nullopt;
}

// The returned view points into a string literal and stays valid; a value without a row gives an
// empty view.
template <typename Table, typename Value>
std::string_view nameOf(const Table& table, Value value) {
  for (const auto& [name, v] : table)
    if (v == value) return name;
  return {};
}

}  // namespace

std::optional<NetworkMode> parseNetworkMode(std::string_view text) { return findByName(kNetworkModes, text); }
std::string_view networkModeName(NetworkMode mode) { return nameOf(kNetworkModes, mode); }
std::optional<AdvertMode> parseAdvertMode(std::string_view text) { return findByName(kAdvertModes, text); }
std::string_view advertModeName(AdvertMode mode) { return nameOf(kAdvertModes, mode); }
std::optional<PromptAnswer> parsePromptAnswer(std::string_view text) { return findByName(kPromptAnswers, text); }

std::string defaultLoginName() {
  for (const char* var : {"USER", "LOGNAME"}) {
    // A variable that is set but empty counts as missing, so the search moves on to the next
    // source.
    if (const char* v = std::getenv(var); v && *v) return v;
  }
  // getpwuid() returns shared static storage, so the name is copied into the returned string
  // straight away.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
  return "Player";
}

std::string cloudFolder(const ServiceConfig& config, std::string_view store) {
  // An explicit folder is used as it stands, without the store's name added; two stores given the
  // same config would then share it.
  if (!config.cloudDir.empty()) return config.cloudDir;
  return (std::filesystem::path(storage::dataDir()) / "cloud" / std::string(store)).string();
}

}  // namespace dv::stores
