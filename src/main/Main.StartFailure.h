#pragma once
// A start that fails before any screen exists: no screen can tell it, so its
// reason (which names the file or folder concerned) goes to standard error
// and, on a display, into a message box of its own. The program then ends
// with kStartFailedStatus.

#include <string>

inline constexpr int kStartFailedStatus = 1;

// Writes "zentalor: " and the reason to standard error.
void PrintStartFailure(const std::string& reason);
// PrintStartFailure, then the reason in a message box of its own, long paths
// wrapped; the application's loop ends when the box is closed. Needs the
// application object.
void ShowStartFailure(const std::string& reason);
