#include "WebApi.Core.Replay.h"

#include <sys/stat.h>

#include <sstream>

#include "Crypto.Digests.h"
#include "Crypto.Hex.h"
#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.HTTPUtils.h"
#include "Lib.Types.h"

namespace {

constexpr char kInvalidFile[] = "invalid used commands file";

std::string SignDigest(const TBytes& sign) {
  const T256BitDigest digest = SHA256OfBuffer(sign.data(), static_cast<int32_t>(sign.size()));
  return BytesToHex(digest.Bytes, sizeof digest.Bytes);
}

bool IsLowerHex(const std::string& text) {
  return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

void TReplayStore::Open(const std::string& folder, int64_t now) {
  Close();
  if (folder.empty()) return;  // no network: no store, and no signed command runs
  const std::string fileName = TFolder::Combine(folder, kReplayFileName);
  struct stat info {};
  if (stat(fileName.c_str(), &info) == 0) {
    const TBytes bytes = ReadFileBytes(fileName, kReplayMaxFileSize);
    Parse(std::string(bytes.begin(), bytes.end()), now);
  }
  FFileName = fileName;
}

void TReplayStore::Close() {
  FFileName.clear();
  FSigns.clear();
  FPayments.clear();
}

void TReplayStore::UseSign(const TBytes& sign, int64_t now) {
  Require(!FFileName.empty(), "signed commands unavailable");
  const std::string digest = SignDigest(sign);
  Require(!FSigns.contains(digest), "sign already used");
  Expire(now);
  FSigns.emplace(digest, now);
  try {
    Save();
  } catch (...) {
    // Not on disk, so not accepted: the command does not run.
    FSigns.erase(digest);
    throw;
  }
}

void TReplayStore::CheckPayment(int64_t payment) const {
  Require(!FPayments.contains(payment), "payment already used");
}

void TReplayStore::UsePayment(int64_t payment) {
  Require(!FFileName.empty(), "signed commands unavailable");
  if (!FPayments.insert(payment).second) return;
  try {
    Save();
  } catch (...) {
    FPayments.erase(payment);
    throw;
  }
}

std::string TReplayStore::Text() const {
  std::string text;
  for (const auto& [digest, time] : FSigns) text += "S " + std::to_string(time) + " " + digest + "\n";
  for (int64_t payment : FPayments) text += "P " + std::to_string(payment) + "\n";
  return text;
}

void TReplayStore::Parse(const std::string& text, int64_t now) {
  FSigns.clear();
  FPayments.clear();
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string kind, first, second, extra;
    fields >> kind >> first >> second >> extra;
    int64_t number = 0;
    const bool isNumber = TryStrToInt64(first, number);
    if (kind == "S" && isNumber && second.size() == 64 && IsLowerHex(second) && extra.empty()) {
      FSigns[second] = number;
    } else if (kind == "P" && isNumber && second.empty()) {
      FPayments.insert(number);
    } else {
      FSigns.clear();
      FPayments.clear();
      throw EReadError(kInvalidFile);
    }
  }
  Expire(now);
}

void TReplayStore::Save() const {
  const std::string text = Text();
  ReplaceFile(FFileName, [&text](TStream& stream) { stream.WriteBuffer(text.data(), text.size()); });
}

void TReplayStore::Expire(int64_t now) {
  std::erase_if(FSigns, [now](const auto& entry) { return now - entry.second >= kReplayKeepSeconds; });
}
