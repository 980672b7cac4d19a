#include "Blockchain.DataTypes.h"

#include <memory>
#include <vector>

#include "Crypto.Address.h"
#include "Crypto.Digests.h"
#include "Crypto.Hex.h"
#include "Crypto.SHA1M.h"
#include "Lib.Exceptions.h"
#include "Lib.Utils.h"

namespace {

// A whole number of 64-byte blocks, as every call but the last must hand; large
// enough that reading a file of many MiB costs few system calls.
constexpr size_t kFileReadPiece = 1 << 20;

// SHA-256 of a stream from its position to its end.
TFileHash Sha256OfStream(TStream& stream) {
  TFileHash hash;
  TSHA256Hash sha;
  sha.Init(hash.Data);
  std::vector<uint8_t> piece(kFileReadPiece);
  for (;;) {
    size_t filled = 0;
    for (size_t n;
         filled < piece.size() && (n = stream.Read(piece.data() + filled, piece.size() - filled)) > 0;)
      filled += n;
    const bool last = filled < piece.size();
    sha.HashBuf(piece.data(), int32_t(filled), last);
    if (last) return hash;
  }
}

}  // namespace

TBlockHash TBlockHash::Create(const void* AData, uint32_t ALength) {
  THashSHA1_mod hasher;
  hasher.Update(AData, ALength);
  TBlockHash hash;
  std::memcpy(hash.Data, hasher.Hash, sizeof hash.Data);
  return hash;
}

TBlockHash TBlockHash::Create(const TBytes& AData) { return Create(AData.data(), uint32_t(AData.size())); }

std::string TBlockHash::ToString() const { return BytesToHex(Data, sizeof Data); }

TBytes TBlockHash::ToBytes() const { return TBytes(Data, Data + sizeof Data); }

bool TBlockHash::operator==(const TBytes& Bytes) const {
  return Bytes.size() == sizeof Data && std::memcmp(Bytes.data(), Data, sizeof Data) == 0;
}

TFileHash TFileHash::Create(const std::string& FileName) {
  TFileStream stream(FileName, TFileMode::fmOpenRead);
  return Sha256OfStream(stream);
}

TFileHash TFileHash::Create(TStream& Stream) { return Sha256OfStream(Stream); }

TFileHash TFileHash::Create(const TBytes& Data) {
  TMemoryStream stream(Data);
  return Sha256OfStream(stream);
}

TFileHash TFileHash::FromBytes(const TBytes& HashBytes) {
  TFileHash hash;
  if (!HashBytes.empty())
    std::memcpy(hash.Data, HashBytes.data(), std::min(HashBytes.size(), sizeof hash.Data));
  return hash;
}

TFileHash TFileHash::FromString(std::string_view S) {
  return FromBytes(HexToBytes(S.substr(0, 2 * sizeof(TFileHash::Data))));
}

std::string TFileHash::ToString() const { return BytesToHex(Data, sizeof Data); }

TBytes TFileHash::ToBytes() const { return TBytes(Data, Data + sizeof Data); }

TPublicKey TPublicKey::Create(const void* AData, uint32_t ALength) {
  TPublicKey key;
  if (ALength > 0) std::memcpy(key.Data, AData, std::min<size_t>(ALength, sizeof key.Data));
  return key;
}

TPublicKey TPublicKey::Create(const TBytes& Data) {
  return Create(Data.data(), uint32_t(std::min<size_t>(Data.size(), UINT32_MAX)));
}

TBytes TPublicKey::ToBytes() const { return TBytes(Data, Data + sizeof Data); }

namespace {

// The text of the `size` bytes at `source`, NULs included.
std::string ReadAnsiField(const uint8_t* source, size_t size) {
  return ValidUtf8(std::string_view(reinterpret_cast<const char*>(source), size));
}

// A 32-byte field holds the text's UTF-8 bytes up to its width, cut before a
// character that does not fit whole: the rule of every node, so that stored and
// hashed bytes agree, and a text read back and stored again keeps its bytes.
void WriteAnsiField(uint8_t (&data)[32], std::string_view S) {
  const std::string encoded = ValidUtf8(S);
  size_t size = std::min(encoded.size(), sizeof data);
  // Continuation bytes (10xxxxxx) never start a character.
  if (size < encoded.size())
    while (size > 0 && (uint8_t(encoded[size]) & 0xC0) == 0x80) --size;
  std::memcpy(data, encoded.data(), size);
}

// The text of a 32-byte ANSI field up to its first NUL.
std::string ReadAnsiFieldToNul(const uint8_t (&data)[32]) {
  const uint8_t* end = std::find(data, data + 32, 0);
  return ReadAnsiField(data, size_t(end - data));
}

}  // namespace

TUserRandomKey TUserRandomKey::Create(std::string_view S) {
  TUserRandomKey key;
  WriteAnsiField(key.Data, S);
  return key;
}

std::string TUserRandomKey::ToString() const {
  return Data[0] == 0 ? std::string() : ReadAnsiField(Data, sizeof Data);
}

TIdentity TIdentity::Create(std::string_view S) {
  TIdentity identity;
  WriteAnsiField(identity.Data, S);
  return identity;
}

std::string TIdentity::ToString() const { return ReadAnsiFieldToNul(Data); }

TAddress TAddress::Create(std::string_view S) {
  TAddress address;
  WriteAnsiField(address.Data, S);
  return address;
}

TAddress TAddress::GenerateNew() { return Create(RandomIdString(sizeof(TAddress::Data))); }

std::string TAddress::ToString() const { return ReadAnsiFieldToNul(Data); }

std::string TResultData::ToString() const {
  std::string text;
  for (size_t i = 0; i < sizeof Data; ++i) {
    if (i > 0) text += ',';
    text += std::to_string(Data[i]);
  }
  return text;
}

TBytes TResultData::ToBytes() const { return TBytes(Data, Data + sizeof Data); }

std::string ToString(TDirect Value) {
  switch (Value) {
    case TDirect::From: return "from";
    case TDirect::To: return "to";
    default: return "indefinite";
  }
}

std::string ToString(TTokenType Value) {
  switch (Value) {
    case TTokenType::Coin: return "coin";
    case TTokenType::Token: return "token";
    default: return "indefinite";
  }
}
