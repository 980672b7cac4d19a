/*
 * Turns NFT data into property texts, JSON, fees and links. The property functions pair `keys`, a
 * JSON object from value names to display names, with a JSON object of values; NftPropertiesText
 * also takes the names as a comma-separated list, matched by position. Both objects are parsed as
 * ordered_json, so their members keep the order they were written in. The market address is the
 * one piece of shared state, and links use an address derived from the site's while it is empty.
 */
#include "Nft.Numbers.h"

#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "Lib.UIText.h"

namespace {

using TValues = nlohmann::ordered_json;

constexpr long double kMinimumItemsFee = 10;

// Guards marketAddress, which is handed out as a copy, so that no caller reads it outside the
// lock.
std::mutex marketMutex;
std::string marketAddress;

// `text` parsed; null when it is not JSON.
TValues Parse(const std::string& text) { return TValues::parse(text, nullptr, false); }

// The text of a value, when it has one.
bool ValueText(const TValues& value, std::string& text) {
  if (value.is_string()) {
    text = value.get<std::string>();
    return true;
  }
  // A number gives its JSON form, so 5 gives "5"; booleans, null, arrays and objects give false
  // and leave `text` untouched.
  if (!value.is_number()) return false;
  text = value.dump();
  return true;
}

// The value member `name` of `values` as text.
bool MemberText(const TValues& values, const std::string& name, std::string& text) {
  const auto member = values.find(name);
  return member != values.end() && ValueText(*member, text);
}

// Empty parts are kept, because the position of a name decides which value it belongs to: "x,,y"
// gives "x", "" and "y". Only an empty text gives no parts at all.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  size_t start = 0;
  for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// A JSON string literal: quotes, backslashes and control characters escaped,
// everything else as it is (the web API rewrites it in its own form).
void AppendQuoted(std::string& out, const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    // Where char is signed, the bytes of a UTF-8 sequence are negative and would pass for control
    // characters in the comparison below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendMember(std::string& out, const std::string& name, const std::string* text) {
  // `out` starts as "{", so a greater length means that a member is there already and a comma is
  // due.
  if (out.size() > 1) out += ',';
  AppendQuoted(out, name);
  out += ':';
  if (text == nullptr) {
    out += "null";
  } else {
    AppendQuoted(out, *text);
  }
}

}  // namespace

long double BytesToMegabytes(int64_t bytes) { return static_cast<long double>(bytes) / 1024 / 1024; }

// The minimum covers 0 and 1 items, and each further item adds 1: 3 items cost 10 + 2 = 12.
long double NftItemsFee(uint64_t items) {
  return items < 2 ? kMinimumItemsFee : kMinimumItemsFee + static_cast<long double>(items - 1);
}

std::string NftItemTitle(const std::string& name, uint64_t totalSupply, uint64_t itemNumber) {
  return totalSupply < 2 ? name : name + " #" + std::to_string(itemNumber);
}

std::string NftPropertiesText(const std::string& keys, const std::string& values) {
  // An item without values is common, and the parser makes an error report of
  // the empty text.
  if (values.empty()) return {};
  const TValues data = Parse(values);
  if (!data.is_object() || data.empty()) return {};
  std::vector<std::string> entries;
  std::string text;
  const TValues names = Parse(keys);
  if (names.is_object()) {
    // The values set the order here; one without a display name, or that is neither text nor
    // number, is left out.
    for (const auto& [name, value] : data.items()) {
      std::string display;
      if (MemberText(names, name, display) && ValueText(value, text))
        entries.push_back(display + ": " + text);
    }
  } else {
    const std::vector<std::string> parts = SplitCommas(keys);
    // Without names the values are listed bare.
    if (parts.empty()) {
      for (const auto& [name, value] : data.items())
        if (ValueText(value, text)) entries.push_back(text);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
      // Past "z" the names go on through the following character codes.
      const std::string name(1, static_cast<char>('a' + i));
      // The first name belongs to member "a", the second to "b": keys "Color,Size" with
      // {"a":"red","b":5} give "Color: red, Size: 5". The bound stops at code 127, since a single
      // byte above it is not valid UTF-8.
      if (i < 128 - 'a' && MemberText(data, name, text)) entries.push_back(parts[i] + ": " + text);
    }
  }
  std::string joined;
  for (const std::string& entry : entries) joined += (joined.empty() ? "" : ", ") + entry;
  return joined;
}

std::string NftPropertiesJson(const std::string& keys, const std::string& values) {
  const TValues names = Parse(keys);
  const TValues data = Parse(values);
  const bool hasData = data.is_object() && !data.empty();
  std::string out = "{";
  std::string text;
  if (names.is_object() && !names.empty()) {
    for (const auto& [name, display] : names.items()) {
      std::string displayText;
      if (!ValueText(display, displayText)) continue;
      // `text` may still hold the value of an earlier member, so `found` decides whether it is
      // used. A missing value is written as null, which keeps its display name in the result.
      const bool found = hasData && MemberText(data, name, text);
      AppendMember(out, displayText, found ? &text : nullptr);
    }
  } else if (hasData) {
    for (const auto& [name, value] : data.items()) {
      const bool found = ValueText(value, text);
      AppendMember(out, "value", found ? &text : nullptr);
    }
  } else {
    return "null";
  }
  return out + "}";
}

bool IsFullUrl(const std::string& text) { return text.find("://") != std::string::npos; }

std::string JoinUrl(const std::string& base, const std::string& path) {
  // With one side empty the other comes back alone; a slash is added only where neither side
  // brings one, so "a" and "b" give "a/b".
  if (base.empty()) return path;
  if (path.empty()) return base;
  if (base.back() == '/' || path.front() == '/') return base + path;
  return base + "/" + path;
}

void SetNftMarketAddress(const std::string& address) {
  std::lock_guard lock(marketMutex);
  marketAddress = address;
}

std::string GetNftMarketAddress() {
  {
    // The inner block releases the mutex before GetSiteAddress is called.
    std::lock_guard lock(marketMutex);
    if (!marketAddress.empty()) return marketAddress;
  }
  return GetSiteAddress() + "/nft";
}

std::string NftMarketLink(const std::string& ref) {
  // An empty reference stays empty here; JoinUrl would turn it into the address of the market
  // itself.
  if (ref.empty() || IsFullUrl(ref)) return ref;
  return JoinUrl(GetNftMarketAddress(), ref);
}
