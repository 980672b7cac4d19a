#include "Chat.Core.h"

#include <utility>

TChatCore::TChatCore(std::string relayHost, std::string logFolder)
    : FRelayHost(std::move(relayHost)), FLogFolder(std::move(logFolder)) {}

TChatCore::~TChatCore() { delete FForm.data(); }

void TChatCore::Show() {
  if (!FForm) FForm = new TSecretChatForm(FRelayHost, FLogFolder);
  FForm->Show();
}
