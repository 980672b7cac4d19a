/*
 * Makes the relay only if the settings ask for it, and hands it over only once it listens.
 */
#include "Main.ChatRelay.h"

#include <cstdio>

std::unique_ptr<TChatRelay> StartChatRelay(const TChatSettings& settings) {
  if (!settings.RunRelay) return nullptr;
  auto relay = std::make_unique<TChatRelay>();
  // Set before Start, so the limit stands before a client can connect.
  relay->MaxClientsPerAddress = settings.RelayMaxPerAddress;
  if (relay->Start(settings.RelayPort, settings.RelayAddress)) return relay;
  std::fprintf(stderr, "zentalor: the chat relay cannot listen on %s port %u\n",
               settings.RelayAddress.empty() ? "every address" : settings.RelayAddress.c_str(),
               unsigned(settings.RelayPort));
  return nullptr;
}
