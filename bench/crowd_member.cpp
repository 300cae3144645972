// One of bench_module_usage's crowd: takes any arguments and waits until its standard input
// reaches its end, which happens when the bench ends, however it ends.
#include <unistd.h>

int main()
{
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
