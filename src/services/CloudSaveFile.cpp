/*
 * Reads the local save file whole for an upload and overwrites it with a downloaded copy. A
 * replacement passes its steps in order: the bytes must decode as a save, the current save, if it
 * can be read, must be copied aside, and only then is the main file written. A failure at one step
 * returns before the next one starts.
 */
#include "services/CloudSaveFile.h"

#include "frontend/FrontendKeys.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/EntryFile.h"
#include "platform/storage/SaveFile.h"
#include "services/ServiceKeys.h"

namespace dv {

std::optional<std::string> CloudSaveFile::read() {
  if (!SaveFile::fileExists(keys::save::kFile)) return std::nullopt;
  return storage::readWhole(storage::resolvePath(keys::save::kFile));
}

std::string CloudSaveFile::backupPath() { return storage::resolvePath(keys::save::kFile) + keys::cloud::kBackupSuffix; }

CloudSaveFile::Replaced CloudSaveFile::replace(const std::string& bytes) {
  std::string why;
  // Decoding serves only as a check: its result is dropped, and the bytes are later written
  // exactly as they came.
  if (!storage::decodeEntries(storage::kSaveFormat, bytes, "cloud copy", &why)) {
    log::warn("cloud load: the copy is not a save file ({}); the local save is kept", why);
    return Replaced::NotASaveFile;
  }
  const std::string path = storage::resolvePath(keys::save::kFile);
  std::string error;
  if (auto old = storage::readWhole(path)) {
    // There is one backup path, so after replacing save A and then save B the backup holds B.
    if (!storage::writeAtomically(backupPath(), *old, &error)) {
      log::error("cloud load: the local save could not be kept aside ({}); it is not replaced", error);
      return Replaced::WriteFailed;
    }
  }
  if (!storage::writeAtomically(path, bytes, &error)) {
    log::error("cloud load: the save file could not be written ({}); the local save is kept", error);
    return Replaced::WriteFailed;
  }
  log::info("cloud load: the save file was replaced by the cloud copy (the one before is kept beside it)");
  return Replaced::Done;
}

}  // namespace dv
