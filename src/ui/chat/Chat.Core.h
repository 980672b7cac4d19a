#pragma once
// The secret chat service of the program: registers the chat screen with the
// screens, which make it on first use and keep it in their stack as any other
// screen. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "Chat.Intf.h"
#include "Services.Intf.h"

class TChatCore final : public IChatCore {
 public:
  // `newClient`: makes the screen's chat client when the screen is made;
  // `logFolder`: the folder of the client log, asked each time the screen
  // opens it (the network's log folder, which follows the network).
  TChatCore(std::function<std::unique_ptr<IChatClient>()> newClient, std::function<std::string()> logFolder);
  // Takes the screen's registration back; a screen already made stays with
  // the screens.
  ~TChatCore() override;
  TChatCore(const TChatCore&) = delete;
  TChatCore& operator=(const TChatCore&) = delete;
  // Opens the chat screen through the screens.
  void Show() override;
};
