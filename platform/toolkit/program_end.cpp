#include "platform/toolkit/program_end.h"

#include <QCoreApplication>

namespace {
std::function<void()>& handler()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void SetEndProgramHandler(std::function<void()> h)
{
    handler() = std::move(h);
}

void EndProgram()
{
    if (handler()) {
        handler()();
        return;
    }
    QCoreApplication::exit(0);
}
