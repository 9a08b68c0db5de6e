#pragma once
// Whole-file reads and crash-safe whole-file writes: the new bytes go to a temporary file
// beside the target, reach the disk, and only then replace the target by a rename. A failed
// or interrupted write leaves the old file as it was.
#include <optional>
#include <string>
#include <string_view>

namespace dv::storage {

/// Writes `bytes` as the whole content of `path`, making its folder if needed. On failure
/// returns false, fills `error` (when given), keeps the old file and removes the temporary.
bool writeAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

/// The whole file, or nothing when it cannot be opened (missing, a folder, ...).
std::optional<std::string> readWhole(const std::string& path);

/// Test hook: while set, every write fails right before the rename, as if the program had been
/// stopped there.
void setFailBeforeRename(bool fail);

}  // namespace dv::storage
