#pragma once
// The save file as the cloud copies it: read whole for an upload, replaced whole by a
// download. A download replaces the local save only when its bytes read as a save file;
// the save it replaces is kept once beside it (".dted.sf.before-cloud"), so a wrong pick can
// be undone by hand.
#include <optional>
#include <string>

namespace dv {

class CloudSaveFile {
 public:
  /// The save file's bytes, or nothing when there is no save file yet.
  static std::optional<std::string> read();

  enum class Replaced { Done, NotASaveFile, WriteFailed };
  /// Replaces the save file with a cloud copy after checking that it is one. Every refusal
  /// is logged with its reason; the local save then stays as it was.
  static Replaced replace(const std::string& bytes);
  /// Where the replaced save is kept.
  static std::string backupPath();
};

}  // namespace dv
