/*
 * Finds the user's pictures folder, turns a title into a file name and writes an SDL surface out
 * as a PNG. The public functions share no state: savePng takes a folder and a name as plain
 * arguments and joins them as given, so cleaning a title with safeFileName has to come before it.
 * Failures come back as an empty optional with a warning in the log.
 */
#include "platform/services/Pictures.h"

#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

namespace dv {

namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// "$HOME/x" and "${HOME}/x" with the home folder put in.
std::string expandHome(std::string value, const std::string& home) {
  // Only a leading variable is replaced: with home "/home/u", "${HOME}/Pics" becomes
  // "/home/u/Pics", while "/data/$HOME" stays as it is.
  for (const char* var : {"$HOME", "${HOME}"}) {
    std::string v = var;
    if (value.compare(0, v.size(), v) == 0) return home + value.substr(v.size());
  }
  return value;
}

// The XDG_PICTURES_DIR line of a user-dirs.dirs file: XDG_PICTURES_DIR="$HOME/Pictures".
std::string fromUserDirs(const fs::path& file, const std::string& home) {
  std::ifstream in(file);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    // Commented-out lines fail this test too, because "#" comes before the key.
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    if (value.size() >= 2 && value.front() == '"') {
      size_t close = value.find('"', 1);
      if (close == std::string::npos) continue;
      value = value.substr(1, close - 1);
    }
    value = expandHome(value, home);
    // A relative or empty value does not end the search; the first absolute path wins.
    if (!value.empty() && value.front() == '/') return value;
  }
  return "";
}

}  // namespace

std::string Pictures::folder() {
  std::string home = env("HOME");
  if (std::string v = expandHome(env("XDG_PICTURES_DIR"), home); !v.empty()) return v;
  std::string config = env("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  if (std::string v = fromUserDirs(fs::path(config) / "user-dirs.dirs", home); !v.empty()) return v;
  return home + "/Pictures";
}

std::string Pictures::safeFileName(std::string_view title, std::string_view stamp) {
  std::string out;
  for (char ch : title) {
    // Unsigned, so UTF-8 bytes from 0x80 up are not negative and do not pass for control
    // characters.
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) continue;
    if (c == '/' || c == '\\') c = '_';
    // Runs of dots shrink to one, so no ".." is left anywhere.
    if (c == '.' && !out.empty() && out.back() == '.') continue;
    out += static_cast<char>(c);
  }
  // For example "../a" has become "._a" by now and leaves here as "a".
  size_t lead = out.find_first_not_of(". _-");
  out = lead == std::string::npos ? "" : out.substr(lead);
  if (out.size() > kMaxNameBytes) {
    // out[cut] is the first byte dropped. If a three-byte character fills bytes 99 to 101, cut
    // steps back from 100 to 99 and the whole character goes.
    size_t cut = kMaxNameBytes;
    // Never in the middle of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xc0) == 0x80) --cut;
    out.resize(cut);
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  if (out.empty()) out = "Dravolt-" + std::string(stamp);
  return out;
}

std::optional<std::string> Pictures::savePng(SDL_Surface* picture, const std::string& folder, const std::string& name) {
  if (!picture) {
    log::warn("pictures: no frame to save");
    return std::nullopt;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  // create_directories reports no error for a folder that already exists, so write access is
  // tested separately.
  if (ec || access(folder.c_str(), W_OK) != 0) {
    log::warn("pictures: permission refused: cannot write to \"{}\"; nothing saved", folder);
    return std::nullopt;
  }
  std::string path = (fs::path(folder) / (name + ".png")).string();
  // Written beside the target, so the rename stays on one file system and an older picture
  // survives a failed write.
  std::string part = path + ".part";
  if (IMG_SavePNG(picture, part.c_str()) != 0) {
    log::warn("pictures: cannot write \"{}\": {}; nothing saved", path, IMG_GetError());
    fs::remove(part, ec);
    return std::nullopt;
  }
  fs::rename(part, path, ec);
  if (ec) {
    // The message is read before the remove below, which overwrites ec.
    log::warn("pictures: cannot write \"{}\": {}; nothing saved", path, ec.message());
    fs::remove(part, ec);
    return std::nullopt;
  }
  log::info("path {}", path);
  return path;
}

}  // namespace dv
