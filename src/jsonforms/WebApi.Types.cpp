/*
 * Splits a request target once, at construction, and answers routing and parameter questions from
 * the stored parts. The typed getters all read through the text form of Value and differ in how
 * they treat a missing or malformed number: fall back or raise. The remaining functions build
 * reply JSON or hand text to the log and the signature check.
 */
#include "WebApi.Types.h"

#include "Crypto.Base64.h"
#include "Crypto.Sign.h"
#include "Lib.HTTPUtils.h"
#include "Lib.Log.h"
#include "Lib.Types.h"

TWebQuery::TWebQuery(const std::string& resource) : Resource(resource) {
  SplitResource(resource, Path, Query, Fragment);
}

// The added slash lets path "/a/b" match prefix "/a/b/", while "/a/bc" does not.
bool TWebQuery::Route(const std::string& prefix) const { return (Path + "/").starts_with(prefix); }

bool TWebQuery::Route(const std::string& prefix, std::string& tail) const {
  tail.clear();
  if (!Route(prefix)) return false;
  // A match through the added slash can leave Resource shorter than the prefix; the tail then
  // stays empty.
  if (Resource.size() > prefix.size()) tail = Resource.substr(prefix.size());
  return true;
}

std::string TWebQuery::Value(const std::string& name, const std::string& defaultValue) const {
  size_t start = 0;
  // An empty query still gets one pass; after the last item, start is size + 1 and the loop ends.
  while (start <= Query.size()) {
    size_t end = Query.find('&', start);
    if (end == std::string::npos) end = Query.size();
    const std::string item = TrimText(Query.substr(start, end - start));
    if (item.starts_with(name + "=")) return TrimText(item.substr(name.size() + 1));
    start = end + 1;
  }
  return defaultValue;
}

int64_t TWebQuery::Value(const std::string& name, int64_t defaultValue) const {
  int64_t value = 0;
  // Malformed numbers fall back to the default as silently as absent ones.
  return TryStrToInt64(Value(name, std::string()), value) ? value : defaultValue;
}

int32_t TWebQuery::IntValue(const std::string& name) const {
  const std::string text = Value(name, std::string());
  // An item present but empty, "name=", also counts as not defined.
  Require(!text.empty(), "value \"" + name + "\" not defined");
  int32_t value = 0;
  if (!TryStrToInt32(text, value))
    throw EConvertError("'" + text + "' is not a valid integer value for Integer type");
  return value;
}

int32_t TWebQuery::ExistsIntValue(const std::string& name, int32_t defaultValue) const {
  const std::string text = Value(name, std::string());
  if (text.empty()) return defaultValue;
  int32_t value = 0;
  Require(TryStrToInt32(text, value), "wrong value \"" + name + "\"");
  return value;
}

std::string SuccessJSON() { return "{\"success\": true}"; }

TJSON ErrorJSONObject(const std::string& message) {
  TJSON object = TJSON::object();
  object["success"] = false;
  object["error"] = message;
  return object;
}

std::string ErrorJSON(const std::string& message) { return JSONText(ErrorJSONObject(message)); }

TJSON& AddJSONObject(TJSON& array) {
  array.push_back(TJSON::object());
  // The reference points into the array itself, so fill it before appending again.
  return array.back();
}

TJSON& AddJSONArray(TJSON& object, const std::string& name) {
  // Assignment drops whatever stood under this name before.
  object[name] = TJSON::array();
  return object[name];
}

void ApiLog(const std::string& text) { WriteLog("api", text); }

void VerifyTextSign(const std::string& text, const std::string& signBase64, const std::string& keyFilePath) {
  VerifySignature(TBytes(text.begin(), text.end()), DecodeBase64(signBase64), keyFilePath);
}
