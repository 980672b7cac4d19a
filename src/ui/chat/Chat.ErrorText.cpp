#include "Chat.ErrorText.h"

#include "Chat.Intf.h"
#include "Lib.UIText.h"

namespace {

struct TKnownReport {
  const char* English;
  TUIText Text;
  bool Prefix;  // followed by the reason
};

// Each English text is the report word for word, as the client writes it.
constexpr TKnownReport kReports[] = {
    {"No connection to server", TUIText::ChatNoConnection, false},
    {"Interlocutor ID not specified", TUIText::ChatNoPartnerID, false},
    {"The user with the specified ID was not found", TUIText::ChatPartnerNotFound, false},
    {"The message is too long", TUIText::ChatMessageTooLong, false},
    {"Error connecting to server", TUIText::ChatConnectError, false},
    {"Client disconnected", TUIText::ChatClientDisconnected, false},
    {"Server disconnected", TUIText::ChatServerDisconnected, false},
    {"Disconnect by Client1Disconnected", TUIText::ChatConnectionClosed, false},
    {"Decrypt error. Verify contact password", TUIText::ChatDecryptError, false},
    {"Error sending Ping client", TUIText::ChatPingError, false},
    {kChatNotConfigured, TUIText::ChatNotConfigured, false},
    {kChatLogFileError, TUIText::ChatLogFileError, true},
};

}  // namespace

std::string ChatErrorText(const std::string& report) {
  for (const TKnownReport& known : kReports) {
    const std::string english = known.English;
    if (known.Prefix ? report.rfind(english, 0) == 0 : report == english)
      return GetUIText(known.Text) + report.substr(english.size());
  }
  return report;
}
