#pragma once
// How the stand-in store and advert clients behave on a desktop: the network they pretend
// to talk over, how scripted runs answer adverts and sign-in prompts, where the local cloud
// lives and the seed of their delays. The program fills it from its flags (--net,
// --cloud-dir, ...) and the settings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dv::stores {

/// ok: calls take a few hundred ms and succeed; offline: every call fails; slow: calls take
/// several seconds; flaky: delays vary widely and about a third of the calls fail.
enum class NetworkMode { Ok, Offline, Slow, Flaky };

/// How an advert ends in a scripted run. auto: the player decides on the advert screen
/// (without a click it plays to the end); watch: it plays to the end and cannot be closed
/// before; skip: it is closed early; fail-load: no advert ever loads; fail-show: adverts
/// load but fail when shown.
enum class AdvertMode { Auto, Watch, Skip, FailLoad, FailShow };

/// How a sign-in prompt is answered: shown and answered by the player, or answered at once
/// (scripted runs that must not wait on a prompt).
enum class PromptAnswer { Ask, Accept, Refuse };

std::optional<NetworkMode> parseNetworkMode(std::string_view text);
std::string_view networkModeName(NetworkMode mode);
std::optional<AdvertMode> parseAdvertMode(std::string_view text);
std::string_view advertModeName(AdvertMode mode);
std::optional<PromptAnswer> parsePromptAnswer(std::string_view text);

struct ServiceConfig {
  NetworkMode network = NetworkMode::Ok;
  AdvertMode advert = AdvertMode::Auto;
  PromptAnswer prompt = PromptAnswer::Ask;
  /// The cloud folder of one store; empty means "cloud/<store>" in the data folder.
  std::string cloudDir;
  /// Seeds the delays, the failures of a flaky network and the order of advert events.
  uint64_t seed = 1;
  /// The account name the sign-in prompt suggests; empty means the user's login name.
  std::string loginName;
  /// How long an advert plays, in seconds of real time.
  double advertSeconds = 5;
};

/// The user's login name ($USER, $LOGNAME, the password database), or "Player".
std::string defaultLoginName();
/// The cloud folder a config points at for a store ("play-games", "huawei").
std::string cloudFolder(const ServiceConfig& config, std::string_view store);

}  // namespace dv::stores
