#include "Chat.Core.h"

#include <QCoreApplication>
#include <utility>

TChatCore::TChatCore(std::string relayHost, std::string logFolder)
    : FRelayHost(std::move(relayHost)), FLogFolder(std::move(logFolder)) {}

TChatCore::~TChatCore() {
  // Widgets may only go while the application object lives; after it the
  // process is ending anyway.
  if (QCoreApplication::instance()) delete FForm.data();
}

void TChatCore::Show() {
  if (!FForm) FForm = new TSecretChatForm(FRelayHost, FLogFolder);
  FForm->Show();
}
