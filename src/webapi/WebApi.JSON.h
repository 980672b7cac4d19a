#pragma once
// The two exact JSON text forms of the API: compact, members in insertion order,
// "/" written as \/. The reply form escapes every other control character and
// every character above U+007F as \uXXXX (upper-case hex, UTF-16 units); the
// signing form, over which signed commands are checked, writes them as they are.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

using TJSON = nlohmann::ordered_json;

enum class TJSONForm { Reply, Signing };

// A JSON string literal (with its quotes) of UTF-8 `text`.
std::string JSONQuote(std::string_view text, TJSONForm form = TJSONForm::Reply);
// A floating number: up to 15 significant digits without trailing zeros, fixed
// for magnitudes in [0.0001, 10^15), else digits, "E" and the exponent (1E18, 1E-5).
std::string JSONFloatText(double value);
// A JSON number written as `decimalText` exactly (an amount with all its
// decimals); `decimalText` must be a JSON number, else EConvertError.
TJSON JSONNumber(const std::string& decimalText);
// `value` as text in `form`; integers in decimal, floats as JSONFloatText,
// numbers made by JSONNumber as their text.
std::string JSONText(const TJSON& value, TJSONForm form = TJSONForm::Reply);
// Rewrites JSON `text` in `form`, keeping member order and every number's text
// as it stands. Raises EConvertError when `text` is not JSON.
std::string RewriteJSON(std::string_view text, TJSONForm form);
