#include "Chat.Core.h"

#include <utility>

#include "Chat.Form.h"
#include "UI.Intf.h"
#include "UI.Screens.h"

TChatCore::TChatCore(std::function<std::unique_ptr<IChatClient>()> newClient,
                     std::function<std::string()> logFolder) {
  RegisterScreen(TScreenSlot::SecretChat, [newClient = std::move(newClient), folder = std::move(logFolder)] {
    return new TSecretChatForm(newClient(), folder);
  });
}

TChatCore::~TChatCore() { RegisterScreen(TScreenSlot::SecretChat, {}); }

void TChatCore::Show() {
  if (HasUI()) UI().ShowSecretChat();
}
