#pragma once
// Where the save file, the preferences and the log live. The program sets it once at start
// (from --data-dir or the default); tests point it at a fresh temporary folder.
#include <string>

namespace dv::storage {

/// $XDG_DATA_HOME/dravolt, else $HOME/.local/share/dravolt (else "dravolt-data" in the
/// working folder when neither variable is set).
std::string defaultDataDir();
void setDataDir(std::string dir);
/// The folder set last, or the default when none was set. The folder itself is made by the
/// first write into it.
const std::string& dataDir();
/// A file in the data folder.
std::string dataPath(const std::string& name);
/// `name` itself when it is absolute, else dataPath(name).
std::string resolvePath(const std::string& name);

}  // namespace dv::storage
