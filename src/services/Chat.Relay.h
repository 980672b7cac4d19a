#pragma once
// The relay of the secret chat: accepts chat clients, names each by an ID,
// tells every client which IDs are online, forwards each message to the client
// it names when its sender field is its own connection's ID, answers pings,
// disconnects a client idle too long, refuses a host past its share of the
// table and tells every client to leave when it stops. It never deciphers
// anything. Its log lines are kept in memory, the last kMaxChatLogLines. Main thread only;
// sends never wait: a client that stops reading is dropped by the socket layer.

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Chat.Wire.h"
#include "Lib.Timer.h"

inline constexpr int kMaxChatClientsPerAddress = 10;
inline constexpr uint32_t kChatIdleTimeoutMs = 5 * 60 * 1000;

class TChatRelay {
 public:
  TChatRelay();
  ~TChatRelay();
  TChatRelay(const TChatRelay&) = delete;
  TChatRelay& operator=(const TChatRelay&) = delete;

  // Listens on `address` (every address when empty) and `port`, with an empty
  // table; false (and " Ошибка запуска сервера" logged) when that fails.
  bool Start(uint16_t port = kChatPort, const std::string& address = {});
  // Sends "#EXIT#" to every client, closes them and stops listening.
  void Stop();
  bool Active() const { return FActive; }

  // Set before Start: the most clients one remote address may have in the
  // table, and the time a client may send neither a message nor a ping before
  // it is disconnected.
  int MaxClientsPerAddress = kMaxChatClientsPerAddress;
  uint32_t IdleTimeoutMs = kChatIdleTimeoutMs;

  // The IDs of the connected clients, in table order.
  std::vector<std::string> IDs() const;
  // The operator message: `text` unenciphered to the client at `position` of
  // IDs() (-1: none chosen) with the sender "Сервер"; logs the outcome.
  void SendOperatorMessage(int position, const std::string& text);
  // The log lines, oldest first.
  std::vector<std::string> Log() const { return FLog.Lines(); }

 private:
  struct TEntry {
    std::unique_ptr<TChatSocket> Socket;
    uint32_t ID = 0;
    std::string IDText;  // ID as the wire writes it
    // Messages routed to this client while a read is handled (views into the
    // read's bytes), written together once it has been.
    std::vector<std::string_view> Pending;
    size_t PendingBytes = 0;
    // The last message or ping from the client, or its connection.
    std::chrono::steady_clock::time_point LastActive;
    // Set by the first message of a read, cleared once the read is handled:
    // the messages of one read arrived together and share its time and stamp,
    // and the heads of the two lines each of them is logged with.
    bool InRead = false;
    std::string ReadStamp, ReadArrived, ReadRouted;
    // The table place of the client its last message went to: a client talks
    // to one partner at a time, so the next one most likely goes there too.
    size_t PartnerPlace = 0;
  };

  void DoAccept(TTCPSocket& listener);
  void DoMessage(TChatSocket& socket, const TCutChatMessage& message);
  void DoClose(TChatSocket& socket);
  // Takes `entry` out of the table without telling the others.
  void Remove(TEntry& entry);
  void CloseIdle();
  void RouteMessage(const TCutChatMessage& message, TEntry& from);
  // Writes what was routed to `entry`; `unit` (the read the messages are views
  // of) is handed over whole when they are all of it.
  void FlushPending(TEntry& entry, TBytes* unit = nullptr);
  void FlushAllPending(TBytes& unit);
  void BroadcastClientList();
  uint32_t NewID(uint16_t remotePort) const;
  TEntry* Find(const TChatSocket& socket);
  // The recipient a routed message's field names, or nullptr.
  TEntry* FindRecipient(std::string_view to, TEntry& from);
  void AddLog(std::string_view line);
  void AddLog(std::initializer_list<std::string_view> parts);
  void CloseLeaving();

  std::unique_ptr<TTCPSocket> FListener;
  std::vector<TEntry> FTable;
  // Where Find found the last socket: a read's messages all come from one.
  size_t FFoundPlace = 0;
  // Clients told to leave, closed by themselves or by FLeaveTimer.
  std::vector<std::unique_ptr<TChatSocket>> FLeaving;
  TTimer FLeaveTimer, FIdleTimer;
  bool FActive = false;
  TChatLog FLog;
};
