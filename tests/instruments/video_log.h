// Every interrupt 10h call since the adapter was last reset.
#pragma once

#include "platform/video.h"

#include <vector>

const std::vector<video_call> &video_calls();
