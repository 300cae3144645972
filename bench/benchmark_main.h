#pragma once
// The main function of the benchmarks that start processes: QProcess wants an application object
// for its bookkeeping of child processes.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <functional>

/// Runs the benchmarks the command line selects, with an application object; registerMore adds
/// benchmarks that need it.
inline int RunBenchmarks(int argc, char* argv[], const std::function<void()>& registerMore = {})
{
    QCoreApplication app(argc, argv);
    if (registerMore)
        registerMore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
