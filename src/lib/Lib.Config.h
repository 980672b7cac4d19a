#pragma once
// Small persistent values of the current network: one file per key in the
// network's values folder, holding the value's bytes and nothing else. A key
// never saved reads as empty bytes, an empty text or zero.

#include <cstring>
#include <string>
#include <type_traits>

#include "Lib.Stream.h"
#include "Lib.Text.h"

class TValuesStorage {
 public:
  // Values are written through `io`, which must outlive the store.
  explicit TValuesStorage(TFileIO& io = TFileIO::Default()) : FIO(io) {}

  // Points the store at `valuesPath`; nothing is read, created or checked.
  void Open(const std::string& valuesPath) { FValuesPath = valuesPath; }

  // Replaces the key's value by `b`, creating the folder and its parents when
  // missing. The new value replaces the old one whole: a crash leaves one of the
  // two, never a missing or partial file. A key that is not a plain file name
  // (empty, starting with ".", holding "/" or NUL) raises EArgumentException;
  // file errors (an empty folder path too) raise EInOutError or EWriteError.
  void Save(const std::string& uniqueName, const TBytes& b);
  // The key's bytes; empty when it was never saved or no folder is open.
  TBytes Get(const std::string& uniqueName) const;

  // A text is stored as its UTF-8 bytes; any other value as the bytes of its
  // in-memory form (little-endian integers).
  template <typename T>
  void SaveValue(const std::string& uniqueName, const T& value);
  // The type's default value when the key was never saved, or when its file is
  // shorter than the value.
  template <typename T>
  T GetValue(const std::string& uniqueName) const;

  void SaveText(const std::string& uniqueName, const std::string& text) { SaveValue(uniqueName, text); }
  std::string GetText(const std::string& uniqueName) const { return GetValue<std::string>(uniqueName); }
  void SaveInt64(const std::string& uniqueName, int64_t value) { SaveValue(uniqueName, value); }
  int64_t GetInt64(const std::string& uniqueName) const { return GetValue<int64_t>(uniqueName); }

 private:
  std::string FileOf(const std::string& uniqueName) const;

  TFileIO& FIO;
  std::string FValuesPath;
};

template <typename T>
void TValuesStorage::SaveValue(const std::string& uniqueName, const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    Save(uniqueName, TBytes(value.begin(), value.end()));
  } else {
    static_assert(std::is_trivially_copyable_v<T>, "a stored value is a byte image");
    TBytes bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    Save(uniqueName, bytes);
  }
}

template <typename T>
T TValuesStorage::GetValue(const std::string& uniqueName) const {
  const TBytes bytes = Get(uniqueName);
  if constexpr (std::is_same_v<T, std::string>) {
    // Stored texts are UTF-8; a malformed sequence in the file reads as U+FFFD.
    return ValidUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } else {
    static_assert(std::is_trivially_copyable_v<T>, "a stored value is a byte image");
    T value{};
    if (bytes.size() >= sizeof(T)) std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
  }
}
