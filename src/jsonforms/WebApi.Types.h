#pragma once
// The pieces every API handler works on: the query record that splits a request
// target once and answers routing tests and query values, the fixed reply texts,
// two JSON construction shortcuts and the "api" log.

#include <cstdint>
#include <functional>
#include <string>

#include "Lib.JSON.h"

// Checks the signature `signBase64` of `text` against the public key in the file
// `keyFileName`; raises "invalid sign" (and the key file's errors) on failure.
// The router's check also refuses a signature it accepted before.
using TVerifySign = std::function<void(const std::string& text, const std::string& signBase64,
                                       const std::string& keyFileName)>;
// The plain check: the signature of the UTF-8 `text` by the key in the file at `keyFilePath`.
void VerifyTextSign(const std::string& text, const std::string& signBase64, const std::string& keyFilePath);

struct TWebQuery {
  std::string Resource;  // path, query and fragment as given
  std::string Path;
  std::string Query;
  std::string Fragment;

  TWebQuery() = default;
  explicit TWebQuery(const std::string& resource);

  // Whether Path followed by "/" starts with `prefix` (case-sensitive).
  bool Route(const std::string& prefix) const;
  // The same; `tail` is Resource after the prefix's length (empty when no match).
  bool Route(const std::string& prefix, std::string& tail) const;
  // The trimmed value of the first "&"-separated item "name=..."; `defaultValue` without one.
  std::string Value(const std::string& name, const std::string& defaultValue) const;
  int64_t Value(const std::string& name, int64_t defaultValue) const;
  // Raises when the value is absent or not a 32-bit integer.
  int32_t IntValue(const std::string& name) const;
  // `defaultValue` when absent or empty; raises when present but not an integer.
  int32_t ExistsIntValue(const std::string& name, int32_t defaultValue) const;
};

// {"success": true}, with its one space.
std::string SuccessJSON();
TJSON ErrorJSONObject(const std::string& message);
// {"success":false,"error":<message>} in the reply form.
std::string ErrorJSON(const std::string& message);
// A new empty object appended to `array` (which must be an array); returned for filling.
TJSON& AddJSONObject(TJSON& array);
// A new empty array added to `object` under `name`; returned for filling.
TJSON& AddJSONArray(TJSON& object, const std::string& name);

void ApiLog(const std::string& text);
