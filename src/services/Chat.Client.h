#pragma once
// The user's end of the secret chat: one connection to the relay, which names
// it by a numeric ID; messages are enciphered with the sender's own password
// and deciphered with the password the receiver typed for the partner. Every
// event runs on the main thread; nothing here waits. Failures reach the screen
// as error texts through OnError, never as exceptions.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Chat.Wire.h"
#include "Lib.FileIO.h"
#include "Lib.Timer.h"

class TChatSocket;

inline constexpr uint32_t kChatConnectTimeoutMs = 5000;
// The wait for any byte after a ping.
inline constexpr uint32_t kChatPingWaitMs = 1000;
inline constexpr char kChatLogFileName[] = "Fa_chat_FMX.txt";

// What a failure of the client log file is shown after.
inline constexpr char kChatLogFileError[] = "Error creating/opening a file: ";

// The error of a client whose relay host is not configured.
inline constexpr char kChatNotConfigured[] = "the chat relay is not configured";

class TChatClient {
 public:
  TChatClient();
  ~TChatClient();
  TChatClient(const TChatClient&) = delete;
  TChatClient& operator=(const TChatClient&) = delete;

  // The relay's address; takes effect at the next Connect.
  std::string Host = "127.0.0.1";  // empty: no relay is configured
  uint16_t Port = 0;               // 0: the chat port

  // The partner as the screen's fields hold them: messages from any other
  // sender are dropped; the password deciphers theirs exactly as typed. Every
  // end of a connection empties PartnerID (a partner's ID is exchanged again
  // after a reconnection) and reports OnChanged, so the screen's field follows.
  std::string PartnerID;
  std::string PartnerPassword;

  // Loads the client log from `folder`/"Fa_chat_FMX.txt", or creates the file
  // (and the folder) empty; later log lines rewrite it whole through `io`. A
  // failure reports kChatLogFileError with the reason, never the folder's path,
  // and the log is then kept in memory only; so it is without a folder.
  void OpenLogFile(const std::string& folder, TFileIO& io = TFileIO::Default());
  // The folder of the last OpenLogFile.
  const std::string& LogFolder() const { return FLogFolder; }
  const std::string& LogFileName() const { return FLogFile; }
  bool LogReady() const { return FLogReady; }
  std::vector<std::string> ClientLog() const { return FClientLog.Lines(); }
  // What was received, one line per message, the last kMaxChatLogLines.
  std::vector<std::string> ReceivedLog() const { return FReceivedLog.Lines(); }

  // Connects to Host; "Error connecting to server" when that fails or takes
  // longer than kChatConnectTimeoutMs, kChatNotConfigured without a Host.
  // Nothing while connected or connecting.
  void Connect();
  // Ends the conversation: disconnects and forgets the ID, the list and the partner ID.
  void Disconnect();
  bool Connected() const;

  // The ID the relay gave this connection; empty until it arrives.
  const std::string& MyID() const { return FMyID; }
  // The IDs of the relay's last list.
  const std::vector<std::string>& IDs() const { return FIDs; }
  bool KnowsID(const std::string& id) const;

  // Sends `text` trimmed, enciphered with `ownPassword` trimmed, to PartnerID;
  // false (and nothing sent) when the text is empty or not connected. A failed
  // write is ignored.
  bool SendMessage(const std::string& ownPassword, const std::string& text);
  // Sends a ping; `done` runs once kChatPingWaitMs later with whether anything
  // arrived since (false at once when not connected or a ping is pending).
  void SendPing(std::function<void(bool answered)> done);
  // A ping whose failure ends the conversation.
  void Ping();

  std::function<void(const std::string& text)> OnError;
  // A partner message, deciphered.
  std::function<void(const std::string& text)> OnMessage;
  // The ID, the list or the connection state changed.
  std::function<void()> OnChanged;

 private:
  void DoConnect();
  void DoReceived();
  void DoClose();
  void DoExcept();
  void Process(const std::string& message);
  void AddClientLog(const std::string& line);
  void SaveLog();
  void LogFileError(const std::exception& e);
  void Error(const std::string& text);
  void Changed();
  void Reset();

  std::unique_ptr<TChatSocket> FSocket;
  TTimer FConnectTimer, FPingTimer;
  TFileIO* FIO = &TFileIO::Default();
  std::string FLogFolder, FLogFile;
  bool FLogReady = false;
  bool FConnecting = false, FOpen = false, FStopping = false;
  std::string FMyID;
  std::vector<std::string> FIDs;
  TChatLog FClientLog, FReceivedLog;
  uint64_t FReceivedCount = 0, FPingMark = 0;
  std::function<void(bool)> FPingDone;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
