#include "platform/file_identity.h"

#include <sys/stat.h>

std::optional<FileIdentity> IdentityOfFile(const char* path)
{
    struct stat st {};
    if (::stat(path, &st) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}
