#pragma once
// The JSON library's errors told in the system's words: a reply or a message
// says what was wrong with the text, never the library's own error text.

#include <nlohmann/json.hpp>
#include <string>

// "not valid JSON (at byte N)" for a text that does not parse; "a value has
// the wrong type" for a value read as another type; "a value is missing or out
// of range" for a member or an element that is not there or a number that
// does not fit; "unexpected JSON content" for anything else.
std::string JsonErrorText(const nlohmann::json::exception& e);
