// libFuzzer entry point: each input (format in profile_harness.h) runs against the profile functions on
// a file in one temporary folder; a broken promise is printed and aborts, which libFuzzer keeps as a finding.
#include "fuzz/profile_harness.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QTemporaryDir directory;
    const QString broken = CheckProfileInput(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), directory.path());
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "profile_fuzzer: broken promise: %s\n", qPrintable(broken));
        std::abort();
    }
    return 0;
}
