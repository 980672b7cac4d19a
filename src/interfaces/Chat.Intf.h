#pragma once
// IChatClient: what the chat screen asks of the user's end of the secret chat
// and hears from it. The client holds one connection to the relay, which names
// it by a numeric ID. Every call and report runs on the main thread; nothing
// waits. Failures reach the screen as error texts through OnError, never as
// exceptions.

#include <functional>
#include <string>
#include <vector>

// What a failure of the client log file is shown after.
inline constexpr char kChatLogFileError[] = "Error creating/opening a file: ";

// The error of a client whose relay host is not configured.
inline constexpr char kChatNotConfigured[] = "the chat relay is not configured";

class IChatClient {
 public:
  virtual ~IChatClient() = default;

  // The partner as the screen's fields hold them: messages from any other
  // sender are dropped; the password deciphers theirs exactly as typed. Every
  // end of a connection empties PartnerID (a partner's ID is exchanged again
  // after a reconnection) and reports OnChanged, so the screen's field follows.
  std::string PartnerID;
  std::string PartnerPassword;

  std::function<void(const std::string& text)> OnError;
  // A partner message, deciphered.
  std::function<void(const std::string& text)> OnMessage;
  // The ID, the list or the connection state changed.
  std::function<void()> OnChanged;

  // False when no relay is configured: Connect then only reports kChatNotConfigured.
  virtual bool RelayConfigured() const = 0;

  // Loads the client log from `folder`, or creates it there empty; a failure
  // reports kChatLogFileError with the reason, never the folder's path, and
  // the log is then kept in memory only; so it is without a folder.
  virtual void OpenLogFile(const std::string& folder) = 0;
  // The folder of the last OpenLogFile.
  virtual const std::string& LogFolder() const = 0;
  virtual bool LogReady() const = 0;

  // Connects to the relay; "Error connecting to server" when that fails or
  // takes too long. Nothing while connected or connecting.
  virtual void Connect() = 0;
  // Ends the conversation: disconnects and forgets the ID, the list and the partner ID.
  virtual void Disconnect() = 0;
  virtual bool Connected() const = 0;

  // The ID the relay gave this connection; empty until it arrives.
  virtual const std::string& MyID() const = 0;
  // The IDs of the relay's last list.
  virtual const std::vector<std::string>& IDs() const = 0;
  virtual bool KnowsID(const std::string& id) const = 0;

  // Sends `text` trimmed, enciphered with `ownPassword` trimmed, to PartnerID;
  // false (and nothing sent) when the text is empty or not connected. A failed
  // write is ignored.
  virtual bool SendMessage(const std::string& ownPassword, const std::string& text) = 0;
};
