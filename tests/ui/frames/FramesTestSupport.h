#pragma once
// What the kit frame tests share: the manual clock moved in 8 ms frames.

#include "UiTestSupport.h"

class FramesTest : public ManualClockTest {};
