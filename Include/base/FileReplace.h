// Puts a completely written file in place of another, so that a crash at any
// moment leaves either the old or the new content, never a mix.
#pragma once

#include <string>

namespace filereplace {

// Where the swap is not available, the old file waits under this name while
// the new one is renamed in.
std::string BackupName(const std::string& target);

// Whether this system offers the one-call swap (the NT family).
bool SwapAvailable();

// Replaces `target` (which may be missing) by `fresh`. The NT family swaps the
// two in one call; the 9x family, which lacks that call, renames `target` to
// its backup name, renames `fresh` in and deletes the backup. True when
// `target` holds the new content; on failure the old content stays at
// `target` (or, after a crash, under the backup name).
bool Replace(const std::string& fresh, const std::string& target);

// Call before reading `target`: a missing `target` with a backup present is
// the trace of a replacement cut short, and the backup (the old content)
// comes back. True when it was restored.
bool RestoreFromBackup(const std::string& target);

}  // namespace filereplace
