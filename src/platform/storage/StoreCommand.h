#pragma once
// `dravolt save ...` and `dravolt prefs ...`: list, read and edit the game's save file or
// the preferences of the current data folder from the command line.
//   list                         every entry, "KEY<TAB>int|string<TAB>VALUE", sorted by key
//   get KEY                      the value (exit 1 with "no entry KEY" when absent)
//   set KEY int|string VALUE     store one entry
//   unset KEY                    remove one entry (exit 1 when absent)
// Bad usage exits with 2 and one line on `err` naming the problem; a failed write, or a file
// that exists but cannot be read (which is then left untouched), exits 1.
#include <ostream>
#include <string>
#include <vector>

namespace dv {

/// `store` is "save" (the save file `saveName` in the data folder) or "prefs".
int runStoreCommand(const std::string& store, const std::string& saveName, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err);

}  // namespace dv
