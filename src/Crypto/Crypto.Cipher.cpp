#include "Crypto.Cipher.h"

#include <algorithm>
#include <string>

#include "Crypto.Digests.h"
#include "Crypto.Hex.h"
#include "Lib.Exceptions.h"

namespace {

constexpr int kRounds = 4;
// Blocks per read: the transform is block by block, but reading a stream 32 bytes
// at a time would cost a system call per block on files.
constexpr size_t kBlocksPerChunk = 2048;

// Overwrites key material with zeros when it goes out of scope.
template <typename T>
class TWipeOnExit {
 public:
  explicit TWipeOnExit(T& secret) : FSecret(secret) {}
  ~TWipeOnExit() { WipeBuffer(FSecret.data(), int32_t(FSecret.size())); }
  TWipeOnExit(const TWipeOnExit&) = delete;
  TWipeOnExit& operator=(const TWipeOnExit&) = delete;

 private:
  T& FSecret;
};

enum class TDirection { Encrypt, Decrypt };

// The block transform of one key: its table and three block-sized buffers.
class TBlockTransform {
 public:
  explicit TBlockTransform(const TBytes& key)
      : FKey(key), FN(key.size()), FTable(BuildKeyTable(key)), FC(FN), FD(FN), FWipeTable(FTable) {}

  // Transforms the block of `m` bytes (1 ≤ m ≤ n) at `block`, which starts at
  // `offset` in the stream.
  void Run(TDirection direction, uint8_t* block, size_t m, uint64_t offset) {
    if (m == 1) {
      // A one-byte block cannot be rotated; the rounds only XOR the diagonal.
      for (int r = 0; r < kRounds; ++r) block[0] ^= Table(size_t(r) % FN, size_t(r) % FN);
      return;
    }
    if (direction == TDirection::Encrypt) {
      for (int r = 0; r < kRounds; ++r) {
        Mix(block, FC.data(), (r + offset) % m, m, offset);
        const size_t q = Rotation(r, m);
        for (size_t j = 0; j < m; ++j) FD[(j + q) % m] = FC[j];
        Mix(FD.data(), block, offset % m, m, offset);
      }
    } else {
      for (int r = kRounds - 1; r >= 0; --r) {
        Mix(block, FC.data(), offset % m, m, offset);
        // The rotation keeps the bytes, so the sum behind it is the same as when enciphering.
        const size_t q = Rotation(r, m);
        for (size_t j = 0; j < m; ++j) FD[j] = FC[(q + j) % m];
        Mix(FD.data(), block, (r + offset) % m, m, offset);
      }
    }
  }

 private:
  uint8_t Table(size_t row, size_t column) const { return FTable[row * FN + column]; }

  // to[j] = from[j] xor (T[row][(offset + j) mod m] + offset mod 256) mod 256.
  void Mix(const uint8_t* from, uint8_t* to, size_t row, size_t m, uint64_t offset) const {
    const auto offsetByte = uint8_t(offset);
    for (size_t j = 0; j < m; ++j) to[j] = from[j] ^ uint8_t(Table(row, (offset + j) % m) + offsetByte);
  }

  // The rotation of round `r`, from the bytes of the first mixing (in FC).
  size_t Rotation(int r, size_t m) const {
    size_t sum = 0;
    for (size_t j = 0; j < m; ++j) sum += FC[j];
    const size_t s = sum % (m - 1) + size_t(r);
    const size_t q = FKey[s % m] % m;
    return q != 0 ? q : s % m;
  }

  const TBytes& FKey;
  const size_t FN;
  TBytes FTable;
  TBytes FC;
  TBytes FD;
  TWipeOnExit<TBytes> FWipeTable;
};

void TransformStream(TDirection direction, const TBytes& key, TStream& source, TStream& destination) {
  TBlockTransform transform(key);
  const size_t n = key.size();
  const uint64_t length = uint64_t(source.Size());
  source.SetPosition(0);
  destination.SetPosition(0);
  TBytes chunk(n * kBlocksPerChunk);
  // Chunks hold whole blocks, so block offsets are the same as when reading one
  // block at a time.
  for (uint64_t position = 0; position < length;) {
    const auto chunkLength = size_t(std::min<uint64_t>(chunk.size(), length - position));
    source.ReadBuffer(chunk.data(), chunkLength);
    for (size_t start = 0; start < chunkLength; start += n)
      transform.Run(direction, chunk.data() + start, std::min(n, chunkLength - start), position + start);
    destination.WriteBuffer(chunk.data(), chunkLength);
    position += chunkLength;
  }
}

}  // namespace

TBytes DeriveCipherKey(std::string_view password) {
  // The digest and its text lead to the key as directly as the password does.
  T256BitDigest digest = SHA256OfBuffer(password.data(), int32_t(password.size()));
  std::string digestHex = BytesToHex(digest.Bytes, sizeof digest.Bytes);
  WipeBuffer(&digest, sizeof digest);
  TWipeOnExit wipeHex(digestHex);
  TBytes key(kCipherKeySize);
  THMAC_SHA256Hash hmac;
  hmac.Init(key.data(), digestHex);
  hmac.HashBuf(password.data(), int32_t(password.size()), true);
  return key;
}

TBytes BuildKeyTable(const TBytes& key) {
  if (key.empty()) throw EArgumentException("empty cipher key");
  const size_t n = key.size();
  TBytes table(n * n);
  size_t sum = 0;
  for (size_t i = 0; i < n; ++i) {
    table[i] = key[i] % n != 0 ? key[i] : uint8_t(key[i] ^ key[i] % (i + 1));
    sum += table[i];
  }
  for (size_t r = 1; r < n; ++r) {
    uint8_t k = key[(r + sum % n) % n];
    if (k == 0) k = 1;
    const uint8_t* previous = &table[(r - 1) * n];
    uint8_t* row = &table[r * n];
    sum = 0;
    for (size_t j = 0; j < n; ++j) {
      row[j] = previous[(r + j) % n] ^ k;
      sum += row[j];
    }
  }
  return table;
}

void EncryptStreamWithKey(const TBytes& key, TStream& source, TStream& destination) {
  TransformStream(TDirection::Encrypt, key, source, destination);
}

void DecryptStreamWithKey(const TBytes& key, TStream& source, TStream& destination) {
  TransformStream(TDirection::Decrypt, key, source, destination);
}

void EncryptStream(std::string_view password, TStream& source, TStream& destination) {
  TBytes key = DeriveCipherKey(password);
  TWipeOnExit wipeKey(key);
  EncryptStreamWithKey(key, source, destination);
}

void DecryptStream(std::string_view password, TStream& source, TStream& destination) {
  TBytes key = DeriveCipherKey(password);
  TWipeOnExit wipeKey(key);
  DecryptStreamWithKey(key, source, destination);
}
