/*
 * Turns JSON parameters into typed values and raises a requirement failure for bad input.
 * ParseJsonObject makes the document, and the typed readers go through JsonMember, which rejects
 * absent and null members, before checking the type. JsonHas lets a caller test for an optional
 * member first, since the readers treat each member as required.
 */
#include "Smartcontract.System.Json.h"

#include "Lib.Types.h"

nlohmann::json ParseJsonObject(const std::string& text) {
  // With exceptions off, malformed text yields a discarded value, which is not an object and so
  // fails the next check.
  nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
  Require(object.is_object(), "wrong JSON");
  return object;
}

const nlohmann::json& JsonMember(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  Require(found != object.end() && !found->is_null(), std::string("wrong member ") + name);
  // The reference points into the caller's object, which must outlive it; the same holds for
  // JsonArray and JsonObject.
  return *found;
}

int64_t JsonInt(const nlohmann::json& object, const char* name) {
  return JsonElementInt(JsonMember(object, name), std::string("wrong member ") + name);
}

long double JsonNumber(const nlohmann::json& object, const char* name) {
  const nlohmann::json& value = JsonMember(object, name);
  // Integers pass as well as fractions; a fraction has already been rounded to double by the
  // parser.
  Require(value.is_number(), std::string("wrong member ") + name);
  return value.get<long double>();
}

std::string JsonText(const nlohmann::json& object, const char* name) {
  const nlohmann::json& value = JsonMember(object, name);
  Require(value.is_string(), std::string("wrong member ") + name);
  return value.get<std::string>();
}

const nlohmann::json& JsonArray(const nlohmann::json& object, const char* name) {
  const nlohmann::json& value = JsonMember(object, name);
  Require(value.is_array(), std::string("wrong member ") + name);
  return value;
}

const nlohmann::json& JsonObject(const nlohmann::json& object, const char* name) {
  const nlohmann::json& value = JsonMember(object, name);
  Require(value.is_object(), std::string("wrong member ") + name);
  return value;
}

bool JsonHas(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && !found->is_null();
}

int64_t JsonElementInt(const nlohmann::json& element, const std::string& message) {
  // The JSON type decides, not the value: 5 passes, while 5.0 and "5" are refused.
  Require(element.is_number_integer() || element.is_number_unsigned(), message);
  return element.get<int64_t>();
}
