#include "Transaction.Request.h"

#include <cstring>

#include "Blockchain.DataTypes.h"
#include "Crypto.RSA.h"
#include "Crypto.RSACore.h"
#include "Lib.Exceptions.h"
#include "Lib.Text.h"
#include "Lib.Utils.h"
#include "Transaction.Utils.h"

namespace {

constexpr char16_t kFieldSeparator = kParamSeparator;
constexpr size_t kLeadingFields = 5;  // the fields in front of Params
// The network's keys are 512-bit, but a new account's request brings its own key,
// and the check's cost grows with the cube of the key's size. Key bytes longer
// than those of a key whose modulus and exponent have this many bits each are
// refused unread.
constexpr size_t kMaxPublicKeyBits = 4096;
constexpr size_t kMaxPublicKeyBytes = 4 + 2 * (4 + 8 + kMaxPublicKeyBits / 8);

}  // namespace

TBytes TRequest::ToBytes() const {
  const std::string text =
      JoinParams({std::to_string(SenderID), UserRandomKey, TimeEvent.ToString(), Contract, Method, Params});
  return TBytes(text.begin(), text.end());
}

TRequest TRequest::FromBytes(const TBytes& bytes) {
  // Positions count UTF-16 units, so that a field without its separator moves
  // the start of Params by one character, not one byte.
  const std::u16string text =
      Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  std::string fields[kLeadingFields];
  size_t position = 0;
  for (std::string& field : fields) {
    const size_t separator =
        position < text.size() ? text.find(kFieldSeparator, position) : std::u16string::npos;
    if (separator == std::u16string::npos) {
      ++position;
      continue;
    }
    field = Utf16ToUtf8(std::u16string_view(text).substr(position, separator - position));
    position = separator + 1;
  }
  TRequest request;
  if (!TryParamToInt32(fields[0], request.SenderID))
    throw EConvertError("'" + fields[0] + "' is not a valid SenderID");
  request.UserRandomKey = fields[1];
  request.TimeEvent = TUnixTime::FromString(fields[2]);
  request.Contract = fields[3];
  request.Method = fields[4];
  if (position < text.size()) request.Params = Utf16ToUtf8(std::u16string_view(text).substr(position));
  return request;
}

TBytes TRequestSign::ToBytes() const {
  TMemoryStream stream;
  stream.WriteValue(AccountID);
  WriteBytesToStream(stream, Request);
  WriteBytesToStream(stream, Sign);
  WriteBytesToStream(stream, PublicKey);
  return stream.TakeBytes();
}

TRequestSign TRequestSign::FromBytes(const TBytes& bytes) {
  // The byte readers check every length against the bytes left before they copy.
  TMemoryStream stream(bytes);
  TRequestSign result;
  result.AccountID = stream.ReadValue<int64_t>();
  result.Request = ReadBytesFromStream(stream);
  result.Sign = ReadBytesFromStream(stream);
  result.PublicKey = ReadBytesFromStream(stream);
  return result;
}

std::optional<int64_t> TRequestSign::AccountIDOf(const TBytes& bytes) {
  int64_t accountID = 0;
  if (bytes.size() < sizeof accountID) return std::nullopt;
  std::memcpy(&accountID, bytes.data(), sizeof accountID);
  return accountID;
}

bool TRequestSign::Verify(const TBytes& publicKey) const {
  if (publicKey.size() > kMaxPublicKeyBytes) return false;
  TBytes opened;
  try {
    opened = RSADecodeSign(publicKey, Sign);
  } catch (const ERSA&) {
    // A signature or key from a peer that does not open is simply not valid.
    return false;
  }
  return TBlockHash::Create(Request) == opened;
}
