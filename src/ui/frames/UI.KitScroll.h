#pragma once
// The inertial calculator as the slider and the switch set it up: horizontal
// tracking only, 8 ms steps, elasticity 200, deceleration 3.0, averaged
// velocity, a 10 px dead zone. Velocities are in logical pixels per second,
// as the pointer moves on the screen.

#include "UI.AniCalculations.h"

// A release slower than this (|v| in px/s) settles by position, not by flick.
inline constexpr double kFlickVelocity = 100;

void SetUpKitCalculator(TAniCalculations& calculator);
