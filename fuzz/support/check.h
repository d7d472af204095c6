// What a fuzz target does when one of its properties fails: it names the property
// and aborts, so that libFuzzer keeps the input and a replay of it fails.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Each target's one entry point, called by libFuzzer or by the replay.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

// Aborts with the printf-formatted message when `ok` is false.
__attribute__((format(printf, 2, 3))) inline void require(bool ok, const char *format, ...)
{
    if (ok) return;
    std::va_list ap;
    va_start(ap, format);
    std::fputs("property failed: ", stderr);
    std::vfprintf(stderr, format, ap);
    std::fputc('\n', stderr);
    va_end(ap);
    std::abort();
}
