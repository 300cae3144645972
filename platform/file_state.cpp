#include "platform/file_state.h"

#include <sys/stat.h>

std::optional<FileState> StateOfFile(const char* path)
{
    struct stat st {};
    if (::stat(path, &st) != 0)
        return std::nullopt;
    return FileState{{st.st_dev, st.st_ino},
                     std::int64_t(st.st_size),
                     std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}
