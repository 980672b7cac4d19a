/*
 * Runs the password cipher's stream transforms over files and byte arrays. Each public function
 * picks EncryptStream or DecryptStream and hands it to one of two helpers. TransformFile streams
 * an opened source file into the destination that ReplaceFile supplies, while TransformBytes works
 * between two memory streams. No state is kept between calls.
 */
#include "Crypto.Encrypt.h"

#include "Crypto.Cipher.h"
#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.Types.h"

namespace {

using TStreamTransform = void (*)(std::string_view, TStream&, TStream&);

// The destination is either the complete result or untouched; `ownerOnly`
// makes it readable by its owner alone from its creation on.
void TransformFile(TStreamTransform transform, const std::string& sourceName,
                   const std::string& destinationName, std::string_view password, bool ownerOnly,
                   TFileIO& io) {
  // Opened before ReplaceFile is called, so a source that cannot be opened fails before the
  // destination is touched.
  TFileStream source(sourceName, TFileMode::fmOpenRead);
  ReplaceFile(
      destinationName, [&](TStream& destination) { transform(password, source, destination); }, ownerOnly,
      io);
}

TBytes TransformBytes(TStreamTransform transform, const TBytes& data, std::string_view password) {
  TMemoryStream source(data);
  TMemoryStream destination;
  transform(password, source, destination);
  return destination.TakeBytes();
}

}  // namespace

void EncryptFile(const std::string& destinationName, const std::string& sourceName, std::string_view password,
                 TFileIO& io) {
  // The two names change places here: this function takes the destination first, TransformFile the
  // source.
  TransformFile(EncryptStream, sourceName, destinationName, password, false, io);
}

void DecryptFile(const std::string& sourceName, const std::string& destinationName, std::string_view password,
                 TFileIO& io) {
  // What a password kept secret stays the user's alone.
  TransformFile(DecryptStream, sourceName, destinationName, password, true, io);
}

TBytes EncryptBytes(const TBytes& data, std::string_view password) {
  return TransformBytes(EncryptStream, data, password);
}

TBytes DecryptBytes(const TBytes& data, std::string_view password) {
  return TransformBytes(DecryptStream, data, password);
}
