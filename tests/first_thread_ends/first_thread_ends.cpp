// first_thread_ends: a program whose first thread ends at once while a second one sleeps on for
// the milliseconds given as its first argument (default 60000), then ends the program.
#include <pthread.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

void* sleepThenEnd(void* milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(*static_cast<long*>(milliseconds)));
    std::exit(0);
}

} // namespace

int main(int argc, char* argv[])
{
    static long milliseconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 60000;
    pthread_t thread;
    if (pthread_create(&thread, nullptr, sleepThenEnd, &milliseconds) != 0)
        return 1;
    pthread_exit(nullptr);
}
