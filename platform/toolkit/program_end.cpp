#include "platform/toolkit/program_end.h"

#include <QCoreApplication>

namespace {
EndProgramHandler& handler()
{
    static EndProgramHandler h;
    return h;
}
} // namespace

ScopedOverride<EndProgramHandler> OverrideEndProgramHandler(EndProgramHandler h)
{
    return {handler(), std::move(h)};
}

void EndProgram()
{
    if (handler()) {
        handler()();
        return;
    }
    QCoreApplication::exit(0);
}
