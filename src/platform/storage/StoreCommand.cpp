/*
 * Runs one list, get, set or unset command against either store through a common interface. The
 * arguments are checked completely before a store is opened, since opening can already move a
 * damaged file aside. The chosen backend then loads its file, the command works on the entries in
 * memory, and set and unset finish with a write. Results go to out and complaints to err, with the
 * exit code telling bad usage (2) from a missing entry or a file problem (1).
 */
#include "platform/storage/StoreCommand.h"

#include <charconv>
#include <memory>
#include <optional>

#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFile.h"

namespace dv {

namespace {


// Strict decimal: an optional sign, digits only, inside the 32-bit range.
std::optional<int> parseInt(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars takes a minus but no plus, so a leading plus is skipped here; "+" alone then leaves
  // nothing and is rejected.
  if (begin != end && *begin == '+') ++begin;
  if (begin == end) return std::nullopt;
  int value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // Both checks are needed: "2147483648" sets ec as out of range, while "12x" parses 12 without
  // error but stops before the end.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Keeps "one entry per line" when a string holds tabs or line breaks.
std::string escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // The backslash is escaped as well, so a typed backslash followed by n stays distinct from a
      // real line break in the listing.
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// The two stores behind one set of commands.
struct Backend {
  // Virtual because the backend is destroyed through a unique_ptr to this base.
  virtual ~Backend() = default;
  virtual StoreEntries entries() = 0;
  virtual void set(const std::string& key, StoreEntry entry) = 0;
  virtual void remove(const std::string& key) = 0;
  virtual bool write() = 0;
  virtual std::string path() = 0;
  virtual bool unreadable() = 0;
};

struct SaveBackend : Backend {
  // Opening the view reads the file, so unreadable() is meaningful as soon as the backend exists.
  explicit SaveBackend(const std::string& name) : file(name) {}
  SaveFile file;
  StoreEntries entries() override { return file.entries(); }
  void set(const std::string& key, StoreEntry entry) override {
    if (entry.isInt())
      file.saveInt(key, entry.asInt());
    else
      file.saveString(key, entry.asString());
  }
  void remove(const std::string& key) override { file.remove(key); }
  bool write() override { return file.sync(); }
  std::string path() override { return file.path(); }
  bool unreadable() override { return file.unreadable(); }
};

struct PrefsBackend : Backend {
  PreferenceStore& store = PreferenceStore::instance();
  // The store is shared by the whole process and may be loaded already; reloading makes the
  // command see the file as it is now, at the price of any unflushed changes.
  PrefsBackend() { store.reload(); }
  StoreEntries entries() override { return store.entries(); }
  void set(const std::string& key, StoreEntry entry) override {
    if (entry.isInt())
      store.setInt(key, entry.asInt());
    else
      store.setString(key, entry.asString());
  }
  void remove(const std::string& key) override { store.deleteKey(key); }
  bool write() override { return store.flush(); }
  std::string path() override { return store.path(); }
  bool unreadable() override { return store.unreadable(); }
};

}  // namespace

int runStoreCommand(const std::string& store, const std::string& saveName, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err) {
  if (store != "save" && store != "prefs") {
    err << "unknown store \"" << store << "\" (use save or prefs)\n";
    return 2;
  }
  const std::string usage = "dravolt " + store + " list | get KEY | set KEY int|string VALUE | unset KEY";
  if (args.empty()) {
    err << "missing command; usage: " << usage << "\n";
    return 2;
  }
  const std::string& command = args[0];
  // The counts include the command word itself: "set KEY int 5" is 4 arguments, "get KEY" is 2,
  // and 0 marks an unknown command. The message below subtracts one, so set is said to take 3.
  size_t wanted = command == "list" ? 1 : command == "get" || command == "unset" ? 2 : command == "set" ? 4 : 0;
  if (wanted == 0) {
    err << "unknown command \"" << command << "\"; usage: " << usage << "\n";
    return 2;
  }
  if (args.size() != wanted) {
    err << command << " takes " << (wanted - 1) << " argument" << (wanted == 2 ? "" : "s")
        << "; usage: " << usage << "\n";
    return 2;
  }

  // Filled exactly when the command is set, which is why it can be dereferenced further down
  // without a check.
  std::optional<StoreEntry> toSet;
  if (command == "set") {
    const std::string& type = args[2];
    const std::string& value = args[3];
    if (type == "int") {
      auto n = parseInt(value);
      if (!n) {
        err << "\"" << value << "\" is not a 32-bit integer\n";
        return 2;
      }
      toSet = StoreEntry(*n);
    } else if (type == "string") {
      toSet = StoreEntry(value);
    } else {
      err << "unknown type \"" << type << "\" (use int or string)\n";
      return 2;
    }
  }

  std::unique_ptr<Backend> backend;
  if (store == "save")
    backend = std::make_unique<SaveBackend>(saveName);
  else
    backend = std::make_unique<PrefsBackend>();

  // A file that is there but cannot be read is neither shown as empty nor replaced.
  if (backend->unreadable()) {
    err << "cannot read " << backend->path() << "; it is left as it is (see the message above)\n";
    return 1;
  }

  if (command == "list") {
    // Keys and values are escaped here to keep the columns intact, whereas get prints the value
    // raw.
    for (const auto& [key, entry] : backend->entries())
      out << escaped(key) << '\t' << entry.typeName() << '\t' << escaped(entry.text()) << '\n';
    return 0;
  }

  const std::string& key = args[1];
  if (command == "get" || command == "unset") {
    // This is a copy, so the iterator stays valid whatever the backend does. Entries that could
    // not be decoded are not in it, so get and unset answer "no entry" for them.
    auto entries = backend->entries();
    auto it = entries.find(key);
    if (it == entries.end()) {
      err << "no entry " << key << "\n";
      return 1;
    }
    if (command == "get") {
      out << it->second.text() << '\n';
      return 0;
    }
    backend->remove(key);
  } else {
    backend->set(key, std::move(*toSet));
  }
  // Only set and unset get this far; the change exists just in memory until this write succeeds.
  if (!backend->write()) {
    err << "cannot write " << backend->path() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace dv
