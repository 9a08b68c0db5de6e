#pragma once
// One typed entry of the save file or the preference store: a signed 32-bit int or a string.
#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <variant>

namespace dv {

static_assert(sizeof(int) == 4, "save entries hold 32-bit ints");

struct StoreEntry {
  std::variant<int, std::string> value;

  StoreEntry() = default;
  StoreEntry(int v) : value(v) {}
  StoreEntry(std::string v) : value(std::move(v)) {}

  bool isInt() const { return std::holds_alternative<int>(value); }
  bool isString() const { return std::holds_alternative<std::string>(value); }
  int asInt() const { return std::get<int>(value); }
  const std::string& asString() const { return std::get<std::string>(value); }
  /// "int" or "string".
  const char* typeName() const { return isInt() ? "int" : "string"; }
  /// The value as text: decimal for an int, the string itself otherwise.
  std::string text() const { return isInt() ? std::to_string(asInt()) : asString(); }
  /// The bare value as JSON (a number or a string).
  nlohmann::json toJson() const;

  bool operator==(const StoreEntry&) const = default;
};

/// Entries by key, sorted; keys are case-sensitive.
using StoreEntries = std::map<std::string, StoreEntry, std::less<>>;

/// Entries this build cannot decode (a type from a newer version, an int out of range), by
/// key, each as its JSON text exactly as read; they are written back untouched.
using KeptEntries = std::map<std::string, std::string, std::less<>>;

}  // namespace dv
