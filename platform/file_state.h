#pragma once
// Stands in for KERNEL's questions about a file's last write (GetFileTime, GetFileSize): which file a
// path names, how large it is and when it was last written.

#include "platform/file_identity.h"

#include <cstdint>
#include <optional>

/// What a file is and when it was last written, from one look at it.
struct FileState {
    FileIdentity identity{};
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0; ///< The last write, in nanoseconds since 1970 by the file system's clock.
    bool operator==(const FileState&) const = default;
};

/// The state of the file a path names (links followed), or nothing when it names none.
std::optional<FileState> StateOfFile(const char* path);
