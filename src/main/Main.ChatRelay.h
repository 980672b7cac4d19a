#pragma once
// The secret chat's relay, run by this node when its settings ask for it.

#include <memory>

#include "Chat.Relay.h"
#include "Main.Settings.h"

// The running relay, or nullptr when the settings leave it off or it could not
// listen (said on standard error; the program goes on without it). Needs the
// main loop.
std::unique_ptr<TChatRelay> StartChatRelay(const TChatSettings& settings);
