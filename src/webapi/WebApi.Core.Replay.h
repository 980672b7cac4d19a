#pragma once
// What keeps a signed web command from being run twice: the signatures of the
// accepted commands of one network, each kept kReplayKeepSeconds, and the
// outside payment numbers that treasury mints have used, kept for good. The
// store lives in one file of the network's folder, rewritten whole on every
// change, so a crash leaves either the old or the new file.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "Lib.Stream.h"

// How long an accepted signature is refused again: 30 days.
constexpr int64_t kReplayKeepSeconds = 30 * 24 * 60 * 60;
constexpr char kReplayFileName[] = "webapi-used.txt";
// The store file is refused beyond this size.
constexpr int64_t kReplayMaxFileSize = 64 * 1024 * 1024;

class TReplayStore {
 public:
  // Loads the store of `folder` (empty when it has none; none is opened for an
  // empty `folder`), dropping signatures
  // older than kReplayKeepSeconds at `now` (Unix seconds). Raises the file's
  // error, or EReadError "invalid used commands file" for a file not written here.
  void Open(const std::string& folder, int64_t now);
  void Close();
  // Records `sign` as accepted at `now`; raises "sign already used" when it is
  // kept already, "signed commands unavailable" when no store is open. The file
  // is written before this returns.
  void UseSign(const TBytes& sign, int64_t now);
  // Raises "payment already used" when a mint used `payment`.
  void CheckPayment(int64_t payment) const;
  void UsePayment(int64_t payment);

  // The store text (one "S <time> <sha-256 hex>" or "P <payment>" per line) and
  // its reading; Parse raises as Open and is the one reader of outside bytes here.
  std::string Text() const;
  void Parse(const std::string& text, int64_t now);

 private:
  void Save() const;
  void Expire(int64_t now);

  std::string FFileName;
  std::map<std::string, int64_t> FSigns;  // digest -> time accepted
  std::set<int64_t> FPayments;
};
