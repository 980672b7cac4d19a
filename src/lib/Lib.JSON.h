#pragma once
// The two exact JSON text forms of the API: compact, members in insertion order,
// "/" written as \/. The reply form escapes every other control character and
// every character above U+007F as \uXXXX (upper-case hex, UTF-16 units); the
// signing form, over which signed commands are checked, writes them as they are.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

using TJSON = nlohmann::ordered_json;

enum class TJSONForm { Reply, Signing };

// Containers a request's JSON may nest.
constexpr size_t kMaxRequestDepth = 64;

// A JSON string literal (with its quotes) of UTF-8 `text`.
std::string JSONQuote(std::string_view text, TJSONForm form = TJSONForm::Reply);
// A floating number: up to 15 significant digits without trailing zeros, fixed
// for magnitudes in [0.0001, 10^15), else digits, "E" and the exponent (1E18, 1E-5).
std::string JSONFloatText(double value);
// A JSON number written as `decimalText` exactly (an amount with all its
// decimals); `decimalText` must be a JSON number, else EConvertError.
TJSON JSONNumber(const std::string& decimalText);
// A value written as the JSON `text` rewritten in the reply's form (members
// kept as they stand, repeated names included); `text` must be JSON, else
// EConvertError.
TJSON JSONEmbedded(const std::string& text);
// `value` as text in `form`; integers in decimal, floats as JSONFloatText,
// numbers made by JSONNumber as their text,
// values made by JSONEmbedded as their JSON.
std::string JSONText(const TJSON& value, TJSONForm form = TJSONForm::Reply);
// Rewrites JSON `text` in `form`, keeping member order and every number's text
// as it stands. Raises EConvertError when `text` is not JSON.
std::string RewriteJSON(std::string_view text, TJSONForm form);

// `value` as a whole number of 64 bits; raises EConvertError
// "invalid value \"<name>\"" for anything else (a fraction, text, too large).
int64_t JSONInteger(const TJSON& value, const std::string& name);

// Raises EConvertError "JSON nested too deeply" when `text` nests containers
// deeper than kMaxRequestDepth. A scan of the bytes that builds nothing, so it
// runs before any parse or copy of a request's JSON.
void CheckJSONDepth(std::string_view text);
// The one reader of JSON from a request: the depth checked, then parsed. Raises
// EConvertError with the depth error or the JSON library's parse error.
TJSON ParseRequestJSON(std::string_view text);
// The text of the last top-level member `name` of the compact JSON object
// `compact` (a repeated name is read as its last value, as the reader keeps the
// last); empty when there is none.
std::string MemberText(std::string_view compact, std::string_view name);
// The signed text of a signed command's `body`: its "data" member as sent, in
// the signing form, every number with its text. Raises as RewriteJSON.
std::string SignedDataText(std::string_view body);
