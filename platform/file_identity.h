#pragma once
// Stands in for the file system's identity of a file: the same file whatever path names it.

#include <sys/types.h>

#include <optional>

/// A file as the file system knows it, whatever path names it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

/// The identity of the file a path names (links followed), or nothing when it names none; errno
/// then says why.
std::optional<FileIdentity> IdentityOfFile(const char* path);
