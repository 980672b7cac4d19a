#pragma once
// The secret chat service of the program: opens the chat screen, creating it
// on first use. Main thread only.

#include <QPointer>
#include <string>

#include "Chat.Form.h"
#include "Services.Intf.h"

class TChatCore final : public IChatCore {
 public:
  // `relayHost`: the chat relay's address; `logFolder`: the client log's folder.
  TChatCore(std::string relayHost, std::string logFolder);
  ~TChatCore() override;
  void Show() override;
  // The screen once shown; nullptr before.
  TSecretChatForm* Form() const { return FForm.data(); }

 private:
  std::string FRelayHost, FLogFolder;
  QPointer<TSecretChatForm> FForm;
};
