/*
 * Converts transactions between objects and bytes. TRequest travels as text, six fields joined by
 * a separator; TRequestSign is binary and wraps those text bytes with the account, the signature
 * and a public key. Neither format tags its fields, so writer and reader must keep the same order.
 * Verify works on the request bytes as they stand, so a signature can be checked without parsing
 * the text.
 */
#include "Transaction.Request.h"

#include <cstring>

#include "Blockchain.DataTypes.h"
#include "Crypto.RSA.h"
#include "Crypto.RSACore.h"
#include "Lib.Exceptions.h"
#include "Lib.Text.h"
#include "Transaction.Utils.h"

namespace {

constexpr char16_t kFieldSeparator = kParamSeparator;
constexpr size_t kLeadingFields = 5;  // the fields in front of Params

// Reads the signed transaction bytes front to back; every read is checked
// against what is left before anything is copied.
class TSignedReader {
 public:
  explicit TSignedReader(const TBytes& bytes) : FBytes(bytes) {}

  int64_t ReadInt64() {
    if (FBytes.size() - FPosition < sizeof(int64_t)) throw EConvertError("malformed transaction: truncated");
    int64_t value;
    std::memcpy(&value, FBytes.data() + FPosition, sizeof value);
    FPosition += sizeof value;
    return value;
  }

  // The length is compared with the bytes left, not added to FPosition, so a huge value cannot
  // overflow the check. Length 0 gives an empty block.
  TBytes ReadBytes() {
    const int64_t length = ReadInt64();
    if (length < 0 || uint64_t(length) > FBytes.size() - FPosition)
      throw EConvertError("malformed transaction: wrong length " + std::to_string(length));
    const auto first = FBytes.begin() + ptrdiff_t(FPosition);
    FPosition += size_t(length);
    return TBytes(first, first + ptrdiff_t(length));
  }

 private:
  // Borrowed: the bytes must outlive the reader.
  const TBytes& FBytes;
  // Stays at or below FBytes.size(), so the unsigned subtractions in the reads cannot wrap.
  size_t FPosition = 0;
};

void WriteBytes(TMemoryStream& stream, const TBytes& bytes) {
  stream.WriteValue(int64_t(bytes.size()));
  stream.WriteBuffer(bytes.data(), bytes.size());
}

}  // namespace

TBytes TRequest::ToBytes() const {
  // FromBytes takes everything after the fifth separator as Params, so Params may itself contain
  // separators; one inside an earlier field would shift the fields behind it.
  const std::string text = std::to_string(SenderID) + kParamSeparator + UserRandomKey + kParamSeparator +
                           TimeEvent.ToString() + kParamSeparator + Contract + kParamSeparator + Method +
                           kParamSeparator + Params;
  return TBytes(text.begin(), text.end());
}

TRequest TRequest::FromBytes(const TBytes& bytes) {
  // Positions count UTF-16 units, so that a field without its separator moves
  // the start of Params by one character, not one byte.
  const std::u16string text = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  std::string fields[kLeadingFields];
  size_t position = 0;
  for (std::string& field : fields) {
    const size_t separator = position < text.size() ? text.find(kFieldSeparator, position) : std::u16string::npos;
    if (separator == std::u16string::npos) {
      // The field stays empty and the search start still moves on. With "7", a separator and
      // "abcdef", the first field ends at position 2 and four misses raise it to 6, so Params
      // would start at "ef".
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
  // A 3-byte request, a 2-byte signature and no public key take 8 + (8+3) + (8+2) + 8 = 37 bytes:
  // an empty block still writes its length.
  TMemoryStream stream;
  stream.WriteValue(AccountID);
  WriteBytes(stream, Request);
  WriteBytes(stream, Sign);
  WriteBytes(stream, PublicKey);
  return stream.TakeBytes();
}

TRequestSign TRequestSign::FromBytes(const TBytes& bytes) {
  TSignedReader reader(bytes);
  TRequestSign result;
  result.AccountID = reader.ReadInt64();
  result.Request = reader.ReadBytes();
  result.Sign = reader.ReadBytes();
  result.PublicKey = reader.ReadBytes();
  return result;
}

bool TRequestSign::Verify(const TBytes& publicKey) const {
  TBytes opened;
  try {
    opened = RSADecodeSign(publicKey, Sign);
  } catch (const ERSA&) {
    // A signature or key from a peer that does not open is simply not valid.
    return false;
  }
  return TBlockHash::Create(Request) == opened;
}
