#include "Chat.Client.h"

#include <filesystem>
#include <utility>

#include "Chat.Wire.h"
#include "Lib.Folders.h"
#include "Lib.MainLoop.h"
#include "Lib.TextLines.h"

namespace {

// A log file past this is not ours: it is refused rather than read.
constexpr int64_t kMaxChatLogFile = 1024 * 1024;
constexpr char kBOM[] = "\xEF\xBB\xBF";

// `text` with every mention of `folder` taken out, so that a path inside it
// reads as its name alone, and any other path in the home folder from "~".
std::string WithoutFolder(std::string text, const std::string& folder) {
  const auto replace = [&text](const std::string& mention, const std::string& by) {
    if (mention.empty()) return;
    for (size_t at = text.find(mention); at != std::string::npos; at = text.find(mention, at + by.size()))
      text.replace(at, mention.size(), by);
  };
  replace(folder + "/", "");
  replace(folder, "");
  const std::string home = TFolder::GetHomePath();
  if (home.size() > 1) replace(home, "~");
  return text;
}

}  // namespace

TChatClient::TChatClient() {
  FConnectTimer.SetOneShot(true);
  FConnectTimer.SetInterval(kChatConnectTimeoutMs);
  FConnectTimer.OnTimer = [this] {
    if (!FConnecting) return;
    Reset();
    Error("Error connecting to server");
  };
  FPingTimer.SetOneShot(true);
  FPingTimer.SetInterval(kChatPingWaitMs);
  FPingTimer.OnTimer = [this] {
    // Any data since the ping counts as its answer.
    const bool answered = FReceivedCount > FPingMark;
    if (auto done = std::exchange(FPingDone, nullptr)) done(answered);
  };
}

TChatClient::~TChatClient() {
  *FAlive = false;
  if (FSocket) FSocket->Terminate();
}

bool TChatClient::Connected() const { return FOpen; }

bool TChatClient::KnowsID(const std::string& id) const {
  for (const std::string& known : FIDs)
    if (known == id) return true;
  return false;
}

void TChatClient::Connect() {
  if (FOpen || FConnecting) return;
  if (Host.empty()) {
    Error(kChatNotConfigured);
    return;
  }
  FStopping = false;
  // Each connection gets its own socket, so no event of an earlier one can
  // reach this one.
  FSocket = std::make_unique<TChatSocket>();
  FSocket->OnConnect = [this](TTCPSocket&) { DoConnect(); };
  FSocket->OnAfterConnect = [](TTCPSocket&) {};
  FSocket->OnMessage = [this](TChatSocket&, const TCutChatMessage& message) {
    Process(std::string(message.Text));
  };
  FSocket->OnClose = [this](TTCPSocket&) { DoClose(); };
  FSocket->OnExcept = [this](TTCPSocket&) { DoExcept(); };
  FConnecting = true;
  try {
    FSocket->Connect(Host, Port ? Port : kChatPort);
  } catch (const std::exception&) {
    Reset();
    Error("Error connecting to server");
    return;
  }
  FConnectTimer.SetEnabled(true);
  Changed();
}

void TChatClient::DoConnect() {
  FConnectTimer.SetEnabled(false);
  FConnecting = false;
  FOpen = true;
  AddClientLog("[" + ChatTimeOfDay() + "] Подключение к серверу");
  Changed();
}

void TChatClient::DoExcept() {
  if (!FConnecting) return;  // an open connection reports its end through DoClose
  Reset();
  Error("Error connecting to server");
}

void TChatClient::DoClose() {
  if (FConnecting) return DoExcept();
  if (!FOpen) return;
  const bool stopping = FStopping;
  Reset();
  Error("Client disconnected");
  if (stopping) Error("Server disconnected");
}

void TChatClient::Disconnect() {
  const bool wasOpen = FOpen;
  Reset();
  if (wasOpen) Error("Disconnect by Client1Disconnected");
}

void TChatClient::Reset() {
  FConnectTimer.SetEnabled(false);
  FPingTimer.SetEnabled(false);
  RetireChatSocket(std::move(FSocket));
  FConnecting = FOpen = FStopping = false;
  FMyID.clear();
  FIDs.clear();
  PartnerID.clear();
  if (auto done = std::exchange(FPingDone, nullptr)) done(false);
  Changed();
}

void TChatClient::Process(const std::string& message) {
  const std::shared_ptr<bool> alive = FAlive;
  ++FReceivedCount;
  FReceivedLog.Add("ПРИНЯТо клиентом: ", message);
  // Only the leading tag says what a message is: tags a sender put inside a
  // text it routes reach the partner as text.
  TChatRouted routed;
  switch (ChatKind(message)) {
    case TChatKind::Exit: FStopping = true; break;
    case TChatKind::Handle:
      FMyID = ExtractTagged(kTagHandle, message);
      Changed();
      break;
    case TChatKind::List:
      // A count out of range leaves the last list as it was.
      if (ReadChatList(message, FIDs)) Changed();
      break;
    case TChatKind::Routed:
      if (*alive && ReadChatRouted(message, routed) && routed.From == PartnerID) {
        std::string text;
        try {
          text = DecryptChatText(PartnerPassword, routed.Text);
        } catch (const std::exception&) {
          Error("Decrypt error. Verify contact password");
          text.clear();
        }
        if (!text.empty() && OnMessage) OnMessage(text);
      }
      break;
    case TChatKind::Ping:  // counted above as an answer
    case TChatKind::Other: break;
  }
  if (*alive && FStopping && FOpen) {
    Reset();
    Error("Client disconnected");
    Error("Server disconnected");
  }
}

bool TChatClient::SendMessage(const std::string& ownPassword, const std::string& text) {
  if (!FOpen || TrimChatText(text).empty()) return false;
  // The sender is the ID the relay gave, never what the screen shows.
  FSocket->Send(ChatMessage(PartnerID, EncryptChatText(ownPassword, text), FMyID));
  return true;
}

void TChatClient::SendPing(std::function<void(bool)> done) {
  if (!FOpen || FPingDone) return done(false);
  FPingMark = FReceivedCount;
  if (FSocket->Send(Tagged(kTagPing, ChatTimeOfDay())) == 0) Error("Error sending Ping client");
  FPingDone = std::move(done);
  FPingTimer.SetEnabled(true);
}

void TChatClient::Ping() {
  SendPing([this](bool answered) {
    if (!answered) Disconnect();
  });
}

void TChatClient::OpenLogFile(const std::string& folder, TFileIO& io) {
  FIO = &io;
  FLogFolder = folder;
  FLogFile = folder.empty() ? std::string() : folder + "/" + kChatLogFileName;
  FLogReady = false;
  FClientLog.Clear();
  // Without a folder the log is kept in memory only.
  if (folder.empty()) return;
  try {
    ForcePrivateDirectories(folder);
    if (std::filesystem::exists(FLogFile)) {
      const TBytes bytes = ReadFileBytes(FLogFile, kMaxChatLogFile);
      const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      ForEachTextLine(text, [this](std::string_view line) { FClientLog.Add(line); });
    } else {
      ReplaceFile(
          FLogFile, [](TStream&) {}, false, io);
    }
    FLogReady = true;
  } catch (const std::exception& e) {
    LogFileError(e);
  }
}

void TChatClient::LogFileError(const std::exception& e) {
  // The folder is the user's own business (it names the home): the screen
  // shows the reason and the file's name only.
  Error(std::string(kChatLogFileError) + WithoutFolder(e.what(), FLogFolder));
}

void TChatClient::AddClientLog(const std::string& line) {
  FClientLog.Add(line);
  SaveLog();
}

void TChatClient::SaveLog() {
  if (!FLogReady) return;
  std::string text = kBOM;
  for (const std::string& line : FClientLog.Lines()) text += line + "\n";
  try {
    ReplaceFile(
        FLogFile, [&](TStream& stream) { stream.WriteBuffer(text.data(), text.size()); }, false, *FIO);
  } catch (const std::exception& e) {
    // The log stays in memory; the file is left as it was.
    FLogReady = false;
    LogFileError(e);
  }
}

void TChatClient::Error(const std::string& text) {
  if (OnError) OnError(text);
}

void TChatClient::Changed() {
  if (OnChanged) OnChanged();
}

std::function<std::unique_ptr<IChatClient>()> ChatClientFactory(std::string host) {
  return [host = std::move(host)]() -> std::unique_ptr<IChatClient> {
    auto client = std::make_unique<TChatClient>();
    client->Host = host;
    return client;
  };
}
