/*
 * Stores maps of int or string entries as JSON and reads them back. Loading an existing file has
 * three outcomes: a sound document yields its entries, a damaged one is moved aside, and one that
 * cannot be read is recorded in g_blocked. saveEntryFile() asks refuseWrite() first, so a blocked
 * path is not overwritten until a later load finds it readable or missing. Single entries that do
 * not decode can be carried as text in KeptEntries and written back by encodeEntries(). The
 * failure count and g_blocked are shared by the whole process.
 */
#include "platform/storage/EntryFile.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/storage/AtomicFile.h"

namespace dv {

// Gives the bare value, without the "int" or "string" wrapper that encodeEntries() writes to disk.
nlohmann::json StoreEntry::toJson() const {
  if (isInt()) return asInt();
  return asString();
}

}  // namespace dv

namespace dv::storage {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The entry as stored, or nothing with the reason it cannot be taken.
std::optional<StoreEntry> decodeEntry(const json& j, const char*& why) {
  if (!j.is_object() || j.size() != 1) {
    why = "not an object with one \"int\" or \"string\" member";
    return std::nullopt;
  }
  auto it = j.begin();
  if (it.key() == "int") {
    const json& v = it.value();
    // The parser stores whole numbers below zero as signed and the others as unsigned, and
    // is_number_integer() is true for both, hence the two branches. So -5 is handled here and 7
    // below, 2147483648 is refused as too large and 1.0, a float, as not whole.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
      auto n = v.get<int64_t>();
      if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        return StoreEntry(static_cast<int>(n));
      why = "int out of the 32-bit range";
      return std::nullopt;
    }
    if (v.is_number_unsigned()) {
      auto n = v.get<uint64_t>();
      if (n <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return StoreEntry(static_cast<int>(n));
      why = "int out of the 32-bit range";
      return std::nullopt;
    }
    why = "\"int\" is not a whole number";
    return std::nullopt;
  }
  if (it.key() == "string") {
    if (it.value().is_string()) return StoreEntry(it.value().get<std::string>());
    why = "\"string\" is not text";
    return std::nullopt;
  }
  why = "unknown entry type";
  return std::nullopt;
}

// Paths whose file exists but could not be read, with whether a refused write was logged.
std::mutex g_blockedMutex;
std::map<std::string, bool> g_blocked;
std::atomic<int> g_failedWrites{0};

// Returns true when the path was not blocked before (so the caller names the problem once).
bool block(const std::string& path) {
  std::lock_guard lock(g_blockedMutex);
  return g_blocked.emplace(path, false).second;
}

void unblock(const std::string& path) {
  std::lock_guard lock(g_blockedMutex);
  g_blocked.erase(path);
}

std::string corruptName(const fs::path& path) {
  std::string base = path.string() + ".corrupt-" + utcStamp();
  std::string name = base;
  std::error_code ec;
  // Tries the base name, then base-2, base-3 and so on, so a second damaged copy within the same
  // second gets its own name.
  for (int i = 2; fs::exists(name, ec); ++i) name = base + "-" + std::to_string(i);
  return name;
}

}  // namespace

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

std::string encodeEntries(std::string_view format, const StoreEntries& entries, const KeptEntries& kept) {
  json doc = json::object();
  doc["format"] = format;
  doc["version"] = kEntryFileVersion;
  json& out = doc["entries"] = json::object();
  for (const auto& [key, entry] : entries) {
    if (entry.isInt())
      out[key] = json{{"int", entry.asInt()}};
    else
      out[key] = json{{"string", entry.asString()}};
  }
  for (const auto& [key, text] : kept) {
    // A live entry wins over a kept one with the same key, so a value set since loading replaces
    // the unusable one.
    if (entries.count(key)) continue;
    // With exceptions turned off, bad text gives a discarded value, and the entry is left out
    // instead of failing the save.
    json value = json::parse(text, nullptr, false);
    if (!value.is_discarded()) out[key] = std::move(value);
  }
  // Text that is not UTF-8 cannot go into JSON as it is; its bad bytes become U+FFFD.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<StoreEntries> decodeEntries(std::string_view format, std::string_view bytes,
                                          const std::string& label, std::string* why, KeptEntries* kept) {
  auto fail = [&](std::string text) -> std::optional<StoreEntries> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  json doc;
  try {
    doc = json::parse(bytes);
  } catch (const json::parse_error& e) {
    return fail("not valid JSON at byte " + std::to_string(e.byte));
  } catch (const json::exception& e) {
    // A number too large for any type ("1e999") is not a parse error to the library.
    return fail(std::string("not valid JSON: ") + e.what());
  }
  if (!doc.is_object()) return fail("not a JSON object");
  // Just the format name and the entries object decide whether the document is accepted; the
  // version number is not compared.
  auto f = doc.find("format");
  if (f == doc.end() || !f->is_string() || f->get<std::string>() != format)
    return fail("\"format\" is not \"" + std::string(format) + "\"");
  auto e = doc.find("entries");
  if (e == doc.end() || !e->is_object()) return fail("no \"entries\" object");

  StoreEntries entries;
  for (auto it = e->begin(); it != e->end(); ++it) {
    const char* reason = "";
    if (auto entry = decodeEntry(it.value(), reason))
      entries.emplace(it.key(), std::move(*entry));
    else if (kept) {
      // Held as JSON text, which encodeEntries() parses again on saving.
      kept->insert_or_assign(it.key(), it.value().dump());
      log::warn("{}: entry \"{}\" cannot be used by this version ({}); kept in the file as it is", label, it.key(),
                reason);
    } else {
      log::warn("{}: entry \"{}\" skipped ({})", label, it.key(), reason);
    }
  }
  return entries;
}

LoadedEntries loadEntryFile(const std::string& path, std::string_view format) {
  LoadedEntries out;
  RegularFile file = readRegularFile(path);
  if (!file.read()) {
    if (file.missing()) {
      // A missing file has nothing to protect, so writing is allowed again.
      unblock(path);
      return out;
    }
    out.unreadable = true;
    if (block(path))
      log::error("{}; it is left as it is and the game carries on without it (nothing is written to it)", file.error);
    return out;
  }
  unblock(path);
  std::string why;
  if (auto entries = decodeEntries(format, file.content, path, &why, &out.kept)) {
    out.entries = std::move(*entries);
    return out;
  }
  out.kept.clear();

  // Moving the damaged file keeps its bytes and frees the path, so the next save makes a new file.
  std::string aside = corruptName(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec)
    log::warn("{} cannot be read ({}) and could not be moved aside: {}; starting empty", path, why, ec.message());
  else
    log::warn("{} cannot be read ({}); moved aside as {} and starting empty", path, why,
              fs::path(aside).filename().string());
  return out;
}

// Changes neither the disk nor g_blocked: a damaged file stays in place, and entries that do not
// decode are skipped, as no kept map is passed.
StoreEntries peekEntryFile(const std::string& path, std::string_view format) {
  RegularFile file = readRegularFile(path);
  if (!file.read()) {
    if (!file.missing()) log::warn("{}", file.error);
    return {};
  }
  std::string why;
  if (auto entries = decodeEntries(format, file.content, path, &why)) return std::move(*entries);
  log::warn("{} cannot be read ({})", path, why);
  return {};
}

bool refuseWrite(const std::string& path) {
  bool first = false;
  {
    std::lock_guard lock(g_blockedMutex);
    auto it = g_blocked.find(path);
    if (it == g_blocked.end()) return false;
    first = !it->second;
    it->second = true;
  }
  // Each refusal is counted, though just the first since the path was blocked is logged; both
  // happen after the lock is released.
  countFailedWrite();
  if (first) log::error("{} not written: it exists but could not be read, so it is kept as it is", path);
  return true;
}

int failedWriteCount() { return g_failedWrites; }
void countFailedWrite() { ++g_failedWrites; }

// Pass the kept map from the matching load, or its entries vanish from the file. A failed save is
// counted once, either inside refuseWrite() or after writeAtomically().
bool saveEntryFile(const std::string& path, std::string_view format, const StoreEntries& entries,
                   std::string* error, const KeptEntries& kept) {
  if (refuseWrite(path)) {
    if (error) *error = path + " could not be read, so it is not written";
    return false;
  }
  if (writeAtomically(path, encodeEntries(format, entries, kept), error)) return true;
  countFailedWrite();
  return false;
}

}  // namespace dv::storage
