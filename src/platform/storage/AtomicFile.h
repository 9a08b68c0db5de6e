#pragma once
// Whole-file reads and crash-safe whole-file writes: the new bytes go to a temporary file
// beside the target, reach the disk, and only then replace the target by a rename. A failed
// or interrupted write leaves the old file as it was.
#include <optional>
#include <string>
#include <string_view>

namespace dv::storage {

/// Writes `bytes` as the whole content of `path`, making its folder if needed. A link is
/// written through to the file it points at; a target that exists but is not a regular file
/// (a folder, a FIFO, a device, a link to nothing) is refused. On failure returns false,
/// fills `error` (when given), keeps the old file and removes the temporary.
bool writeAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

/// The whole file, or nothing when it is missing or cannot be read (see readRegularFile).
std::optional<std::string> readWhole(const std::string& path);

/// Makes `dir` and its missing parents; each new folder is synced into its parent so it
/// survives a crash. False with `error` filled when a folder cannot be made.
bool makeFolder(const std::string& dir, std::string* error = nullptr);

/// Removes the temporary files our writes leave behind when the program is killed mid-write
/// ("NAME.tmp-..."), in `dir` only. Call it while holding the data folder's lock. Returns how
/// many were removed.
int removeStaleTemporaries(const std::string& dir);

/// Test hook: while set, every write fails right before the rename, as if the program had been
/// stopped there.
void setFailBeforeRename(bool fail);

}  // namespace dv::storage
