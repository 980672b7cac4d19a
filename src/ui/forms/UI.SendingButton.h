#pragma once
// How a screen shows that the requests an action sends went and how they
// ended. A sending button: from the press until the core reports their end it
// is busy (disabled, so a second press sends nothing, and its status line
// says "Sending…"); then the status line shows "Done" or the refusal, and the
// button may send again. A button with no room for a status line under it
// is busy the same way, and toasts say it instead. An action whose question
// or drawer closes as it sends: toasts say it is being sent and when it is
// done.

#include <QLabel>
#include <functional>

#include "UI.KitButton.h"

// The status line shown under a sending button: hidden until it first sends.
QLabel* MakeSendingStatus();
// Sends through `send` (IAppCore calls) for `button`, reported on `status`
// (by toasts when it is nullptr), unless the button is busy. What `send`
// raises passes on (the button is then free again and the status shows it).
// `ended`, when given, gets the refusal (empty when done) after the status
// shows it, while the button still stands for this send.
void SendFromButton(TClickRectangle* button, QLabel* status, const std::function<void()>& send,
                    std::function<void(const std::string& refusal)> ended = {});
// For a button that now stands for something else (a recycled row, a screen
// showing another record): it is free, its status hidden, and the end of what
// it sent before is no longer shown on it.
void ReleaseSending(TClickRectangle* button, QLabel* status);
// Sends through `send` with the toasts; a refusal is the core's to show (or,
// raised, passes on to the caller's handler). `ended`, when given, gets the
// refusal (empty when done) after the toasts.
void SendAnnounced(const std::function<void()>& send,
                   std::function<void(const std::string& refusal)> ended = {});
