#include "Chat.Core.h"

#include <utility>

#include "Chat.Form.h"
#include "UI.Intf.h"
#include "UI.Screens.h"

TChatCore::TChatCore(std::string relayHost, std::function<std::string()> logFolder) {
  RegisterScreen(TScreenSlot::SecretChat, [host = std::move(relayHost), folder = std::move(logFolder)] {
    return new TSecretChatForm(host, folder);
  });
}

TChatCore::~TChatCore() { RegisterScreen(TScreenSlot::SecretChat, {}); }

void TChatCore::Show() {
  if (HasUI()) UI().ShowSecretChat();
}
