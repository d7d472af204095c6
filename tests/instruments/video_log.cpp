// The log of video BIOS calls, kept by watching the emulated BIOS.

#include "instruments/video_log.h"

namespace {
std::vector<video_call> calls;  // in the order they were made

void record(const video_call *call)
{
    if (call)
        calls.push_back(*call);
    else
        calls.clear();
}

// Whatever links the instruments has the calls logged from the start.
const bool watching = (video_watch = record, true);
}  // namespace

const std::vector<video_call> &video_calls() { return calls; }
