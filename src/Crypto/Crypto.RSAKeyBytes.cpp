/*
 * Turns RSA key records into their byte formats and back. Writers append to one growing buffer;
 * the readers walk a cursor over the input, which takes each number in the order it was written,
 * since nothing in the bytes names a field. Length checks come before the reads they guard, and a
 * failed one raises ERSA.
 */
#include "Crypto.RSAKeyBytes.h"

#include <cstring>

namespace {

const int32_t kPrivateKeySize = 512;
const size_t kMinimumKeyBytes = 16;

void PutInt32(TBytes& out, int32_t value) {
  uint8_t le[4];
  // Copies the integer in host order, which is the format's order on a little-endian machine.
  std::memcpy(le, &value, 4);
  out.insert(out.end(), le, le + 4);
}

// Appends the block length and the component block of A.
void PutComponent(TBytes& out, const HugeWord& A) {
  if (A.Used == 0) {
    PutInt32(out, 1);
    out.push_back(0);
    return;
  }
  // Two 4-byte counts plus the words: 16 words give a length of 72, so the component takes 76
  // bytes with its length field.
  PutInt32(out, 8 + 4 * A.Used);
  PutInt32(out, A.Used);
  // The allocated count of every key written equals its word count.
  PutInt32(out, A.Used);
  const auto* words = reinterpret_cast<const uint8_t*>(A.Data);
  out.insert(out.end(), words, words + 4 * size_t(A.Used));
}

[[noreturn]] void RaiseUnreadable() { throw ERSA("Invalid RSA key"); }

// Keeps a reference to the bytes, so they must outlive the reader. FPos moves only after a length
// check and never passes the end, so size() - FPos cannot wrap below zero.
class TKeyReader {
 public:
  explicit TKeyReader(const TBytes& bytes) : FBytes(bytes) {}

  int32_t ReadInt32() {
    if (FBytes.size() - FPos < 4) RaiseUnreadable();
    int32_t value;
    std::memcpy(&value, FBytes.data() + FPos, 4);
    FPos += 4;
    return value;
  }

  // One block length and its component block, into A.
  void ReadComponent(HugeWord& A) {
    const int32_t length = ReadInt32();
    if (length < 0 || FBytes.size() - FPos < size_t(length)) RaiseUnreadable();
    const uint8_t* block = FBytes.data() + FPos;
    // Moves past the whole declared block first, so spare bytes after the words are skipped and
    // the next component starts in the right place.
    FPos += size_t(length);
    if (length == 1 && block[0] == 0) {
      HugeWordAssignZero(A);
      return;
    }
    if (length < 8) RaiseUnreadable();
    int32_t words;
    std::memcpy(&words, block, 4);
    // The 8 bytes of counts are taken off first: a length of 72 allows at most 16 words. The
    // allocated count at block + 4 is not read.
    if (words < 0 || words > (length - 8) / 4) RaiseUnreadable();
    HugeWordSetSizeRaw(A, words);
    if (words > 0) std::memcpy(A.Data, block + 8, 4 * size_t(words));
    // Key bytes come from files and peers, and may carry zero top words; the
    // comparisons of the RSA operation take their operands normalised.
    HugeWordNormalise(A);
  }

 private:
  const TBytes& FBytes;
  size_t FPos = 0;
};

}  // namespace

TBytes PrivateKeyToBytes(const TRSAPrivateKey& key) {
  TBytes out;
  PutInt32(out, key.KeySize);
  PutComponent(out, key.Modulus);
  PutComponent(out, key.Exponent);
  PutComponent(out, key.PublicExponent);
  // Must be taken before its own two bytes are appended, as it covers all that out holds.
  const uint16_t checksum = PositionChecksum16(out);
  out.push_back(uint8_t(checksum));
  out.push_back(uint8_t(checksum >> 8));
  return out;
}

TBytes PublicKeyToBytes(const TRSAPublicKey& key) {
  TBytes out;
  PutInt32(out, key.KeySize);
  PutComponent(out, key.Modulus);
  PutComponent(out, key.Exponent);
  return out;
}

void BytesToPrivateKey(const TBytes& bytes, TRSAPrivateKey& key) {
  if (bytes.size() < kMinimumKeyBytes) return;
  TKeyReader reader(bytes);
  const int32_t keySize = reader.ReadInt32();
  // Tested before the first write to key, so a refused size leaves the record as it was passed in.
  if (keySize != kPrivateKeySize) throw Exception("Invalid key size");
  key.KeySize = keySize;
  reader.ReadComponent(key.Modulus);
  reader.ReadComponent(key.Exponent);
  reader.ReadComponent(key.PublicExponent);
}

void BytesToPublicKey(const TBytes& bytes, TRSAPublicKey& key) {
  if (bytes.size() < kMinimumKeyBytes) return;
  TKeyReader reader(bytes);
  key.KeySize = reader.ReadInt32();
  reader.ReadComponent(key.Modulus);
  reader.ReadComponent(key.Exponent);
}

uint16_t PositionChecksum16(const TBytes& bytes) {
  uint16_t total = 0;
  uint16_t group = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 64 == 0) {
      total ^= group;
      group = 0;
    } else {
      // Weights run from 2 to 64 within a group, and the sum wraps modulo 65536. Bytes 5, 1, 2
      // give 2*1 + 3*2 = 8.
      group = uint16_t(group + (i % 64 + 1) * bytes[i]);
    }
  }
  // The loop folds a group in only when the next one starts, so the last is folded here.
  return total ^ group;
}
