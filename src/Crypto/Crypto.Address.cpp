#include "Crypto.Address.h"

#include <cmath>
#include <ctime>

#include "Lib.Exceptions.h"
#include "Lib.Text.h"

namespace {

constexpr int kAddressLength = 32;
constexpr int kScrambledLength = 16;
// The codec works modulo 56 over the first 56 characters of the address alphabet.
constexpr int kAddressModulus = 56;
constexpr int64_t kMaxAccountID = 9999999999999999;
// Scales at which the time of day is mixed into a draw.
constexpr double kIdScale = 100000000;
constexpr double kAddressKeyScale = 10000;

// A position from 1 to `count`: the generator's fraction shifted by the time of
// day at `scale`, then scaled down to `count` choices.
int RandomPosition(int count, double scale, TGeneralRandom& random, TTimeOfDay timeOfDay) {
  const double x = timeOfDay() * scale + random.NextFraction();
  const auto f = int64_t((x - std::floor(x)) * scale);
  return 1 + int(count * f / int64_t(scale));
}

// Position of `c` in the address alphabet counted from 1, or 0 when absent.
int AddressPosition(char16_t c) {
  if (c > 0x7F) return 0;
  const size_t index = kAddressAlphabet.find(char(c));
  return index == std::string_view::npos ? 0 : int(index) + 1;
}

}  // namespace

double LocalTimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const int64_t ms = ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + now.tv_nsec / 1000000;
  return double(ms) / 86400000.0;
}

std::string RandomIdString(int Length, TGeneralRandom& random, TTimeOfDay timeOfDay) {
  std::string text;
  for (int i = 0; i < Length; ++i)
    text += kIdAlphabet[RandomPosition(int(kIdAlphabet.size()), kIdScale, random, timeOfDay) - 1];
  return text;
}

std::string EncodeAccountAddress(int64_t AccountID, int Length, TGeneralRandom& random,
                                 TTimeOfDay timeOfDay) {
  if (AccountID < 0 || AccountID > kMaxAccountID)
    throw EArgumentException("account ID " + std::to_string(AccountID) + " has no address");
  if (Length < kAddressLength)
    throw EArgumentException("address length " + std::to_string(Length) + " is below 32");

  std::string address;
  for (int i = 0; i < Length - kScrambledLength; ++i)
    address += kAddressAlphabet[RandomPosition(kAddressModulus, kAddressKeyScale, random, timeOfDay) - 1];
  std::string digits = std::to_string(AccountID);
  digits.insert(0, kScrambledLength - digits.size(), '0');
  for (int i = 0; i < kScrambledLength; ++i) {
    int s = AddressPosition(address[i]) + AddressPosition(digits[i]);
    if (s > kAddressModulus) s -= kAddressModulus;
    address += kAddressAlphabet[s - 1];
  }
  return address;
}

int64_t DecodeAccountAddress(std::string_view Address) {
  // Lengths count characters, as users see them, not UTF-8 bytes.
  const std::u16string units = Utf8ToUtf16(Address);
  if (units.size() != size_t(kAddressLength)) return 0;
  int64_t id = 0;
  for (int i = 0; i < kScrambledLength; ++i) {
    int s = AddressPosition(units[kScrambledLength + i]) - AddressPosition(units[i]);
    if (s <= 0) s += kAddressModulus;
    if (s < 1) return 0;
    const char digit = kAddressAlphabet[s - 1];
    if (digit < '0' || digit > '9') return 0;
    id = id * 10 + (digit - '0');
  }
  return id;
}
