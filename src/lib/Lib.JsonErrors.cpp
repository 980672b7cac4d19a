/*
 * Maps an exception of the JSON library to a fixed sentence by testing its dynamic type; a parse
 * error may add the byte position.
 */
#include "Lib.JsonErrors.h"

std::string JsonErrorText(const nlohmann::json::exception& e) {
  if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e)) {
    // The byte is 0 where the library could not tell one.
    return parse->byte == 0 ? "not valid JSON"
                            : "not valid JSON (at byte " + std::to_string(parse->byte) + ")";
  }
  if (dynamic_cast<const nlohmann::json::type_error*>(&e) != nullptr) return "a value has the wrong type";
  if (dynamic_cast<const nlohmann::json::out_of_range*>(&e) != nullptr)
    return "a value is missing or out of range";
  // The library's remaining kinds, such as invalid_iterator, end here.
  return "unexpected JSON content";
}
