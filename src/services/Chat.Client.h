#pragma once
// The user's end of the secret chat (IChatClient): messages are enciphered
// with the sender's own password and deciphered with the password the receiver
// typed for the partner.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Chat.Intf.h"
#include "Chat.Wire.h"
#include "Lib.FileIO.h"
#include "Lib.Timer.h"

class TChatSocket;

inline constexpr uint32_t kChatConnectTimeoutMs = 5000;
// The wait for any byte after a ping.
inline constexpr uint32_t kChatPingWaitMs = 1000;
inline constexpr char kChatLogFileName[] = "Fa_chat_FMX.txt";

class TChatClient final : public IChatClient {
 public:
  TChatClient();
  ~TChatClient() override;
  TChatClient(const TChatClient&) = delete;
  TChatClient& operator=(const TChatClient&) = delete;

  // The relay's address; takes effect at the next Connect.
  std::string Host = "127.0.0.1";  // empty: no relay is configured
  uint16_t Port = 0;               // 0: the chat port

  bool RelayConfigured() const override { return !Host.empty(); }

  // The log file is `folder`/"Fa_chat_FMX.txt", created with its folder when
  // missing; later log lines rewrite it whole through `io`.
  void OpenLogFile(const std::string& folder, TFileIO& io);
  void OpenLogFile(const std::string& folder) override { OpenLogFile(folder, TFileIO::Default()); }
  const std::string& LogFolder() const override { return FLogFolder; }
  const std::string& LogFileName() const { return FLogFile; }
  bool LogReady() const override { return FLogReady; }
  std::vector<std::string> ClientLog() const { return FClientLog.Lines(); }
  // What was received, one line per message, the last kMaxChatLogLines.
  std::vector<std::string> ReceivedLog() const { return FReceivedLog.Lines(); }

  // Connects to Host, giving up after kChatConnectTimeoutMs.
  void Connect() override;
  void Disconnect() override;
  bool Connected() const override;

  const std::string& MyID() const override { return FMyID; }
  const std::vector<std::string>& IDs() const override { return FIDs; }
  bool KnowsID(const std::string& id) const override;

  bool SendMessage(const std::string& ownPassword, const std::string& text) override;
  // Sends a ping; `done` runs once kChatPingWaitMs later with whether anything
  // arrived since (false at once when not connected or a ping is pending).
  void SendPing(std::function<void(bool answered)> done);
  // A ping whose failure ends the conversation.
  void Ping();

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

// Makes a new client of the relay at `host` (empty: none is configured) at
// each call, for the chat screen.
std::function<std::unique_ptr<IChatClient>()> ChatClientFactory(std::string host);
