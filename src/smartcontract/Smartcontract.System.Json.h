#pragma once
// The JSON parameters of the lottery and game calls: the members a call reads,
// each refused with a requirement failure naming it when it is missing or of
// another type, so that bad input from a caller never escapes as a reader error.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// The object of `text`; "wrong JSON" when it is not a JSON object.
nlohmann::json ParseJsonObject(const std::string& text);
// Member `name` of `object`; "wrong member <name>" when missing or of another type.
const nlohmann::json& JsonMember(const nlohmann::json& object, const char* name);
int64_t JsonInt(const nlohmann::json& object, const char* name);
long double JsonNumber(const nlohmann::json& object, const char* name);
std::string JsonText(const nlohmann::json& object, const char* name);
const nlohmann::json& JsonArray(const nlohmann::json& object, const char* name);
const nlohmann::json& JsonObject(const nlohmann::json& object, const char* name);
// Whether `object` has member `name` other than null.
bool JsonHas(const nlohmann::json& object, const char* name);
// An element read as an integer; `message` when it is not one.
int64_t JsonElementInt(const nlohmann::json& element, const std::string& message);
