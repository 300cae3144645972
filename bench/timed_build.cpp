// bench_compile_wait's Visual Basic: takes "/M MAKEFILE", stays BENCH_BUILD_MS milliseconds, writes
// the moment it ends (CLOCK_MONOTONIC nanoseconds, the same clock in every process) to the file
// BENCH_BUILD_END, and ends.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

int main()
{
    const char* ms = std::getenv("BENCH_BUILD_MS");
    std::this_thread::sleep_for(std::chrono::milliseconds(ms ? std::atol(ms) : 200));
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const char* endFile = std::getenv("BENCH_BUILD_END");
    if (endFile == nullptr)
        return 0;
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    const int fd = ::open(endFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, text, std::size_t(length)) != length)
        return 2;
    ::close(fd);
    return 0;
}
