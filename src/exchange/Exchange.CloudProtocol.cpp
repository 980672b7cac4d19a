/*
 * Cuts received bytes into lines, splits arguments into fields and builds outgoing lines. The line
 * splitter keeps unfinished input between calls: Append adds a receipt, then Next is called until
 * it returns false, which is also when the consumed bytes leave the buffer. The request builder
 * checks each value first and only then appends it to two strings, one for the wire and one for
 * the log, so a refused value leaves both unchanged.
 */
#include "Exchange.CloudProtocol.h"

#include <cmath>

#include "Exchange.CloudUtils.h"
#include "Lib.Text.h"

namespace {

constexpr int32_t kAmountDigits = 10;

// The casts matter where char is signed: a UTF-8 byte from 0x80 up would be negative and pass for
// a control character.
bool IsBlankOrControl(char c) { return uint8_t(c) <= 0x20 || uint8_t(c) == 0x7F; }

// True for an empty line as well.
bool IsBlankLine(std::string_view line) {
  for (const char c : line)
    if (!IsBlankOrControl(c)) return false;
  return true;
}

// C0, DEL and, as UTF-8, C1 controls.
bool HasControl(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = uint8_t(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // U+0080 to U+009F are the bytes C2 80 to C2 9F, so C2 85 is refused while C2 A0, the no-break
    // space, passes.
    if (c == 0xC2 && i + 1 < text.size() && uint8_t(text[i + 1]) >= 0x80 && uint8_t(text[i + 1]) <= 0x9F)
      return true;
  }
  return false;
}

// The message names the field but never its value, so a refused secret does not reach the error
// text.
void CheckField(std::string_view value, std::string_view name, bool blanksAllowed) {
  const bool bad = HasControl(value) || (!blanksAllowed && value.find(' ') != std::string_view::npos);
  Require(!bad, "invalid character in " + std::string(name));
}

struct TErrorCode {
  std::string_view Code;
  std::string_view Text;
};

// Codes are compared as text, not as numbers. Some texts serve two codes ("wrong amount" for 11
// and 1111), so a text cannot be turned back into its code.
constexpr TErrorCode kErrorCodes[] = {
    {"0", "unknown response"},
    {"11", "wrong amount"},
    {"20", "not authorized"},
    {"23", "invalid email"},
    {"93", "wrong password"},
    {"211", "invalid refer"},
    {"444", "account not have address"},
    {"780", "address not found"},
    {"781", "incorrect response from server"},
    {"782", "insufficient funds"},
    {"783", "no unspent transactions"},
    {"784", "system insufficient funds"},
    {"816", "account not found"},
    {"829", "duplicate email"},
    {"1001", "wrong pay coin"},
    {"1002", "wrong buy coin"},
    {"1003", "wrong pay amount"},
    {"1006", "owner offline"},
    {"1007", "wrong destination"},
    {"1008", "wrong ratio"},
    {"1107", "wrong status"},
    {"1108", "wrong direction"},
    {"1109", "wrong coin"},
    {"1111", "wrong amount"},
    {"1112", "wrong ratio"},
    {"1113", "wrong date"},
    {"1200", "account offline"},
    {"1209", "unknown offer"},
    {"1210", "offer killed"},
    {"1404", "forbidden value"},
    {"2000", "amount exceeded"},
    {"9000", "cannot put more than one offer of each type"},
};

// Where the line from `from` ends: its first '\r' or '\n', npos when none. A
// plain scan, as find_first_of looks each byte up in its set with a call.
size_t FindLineEnd(const std::string& text, size_t from) {
  for (size_t i = from; i < text.size(); ++i)
    if (text[i] == '\r' || text[i] == '\n') return i;
  return std::string::npos;
}

}  // namespace

void TCloudLineSplitter::Append(std::string_view bytes) {
  // An empty receipt must return here: back() needs a byte, and the open state of the previous
  // receipt stays valid.
  if (bytes.empty()) return;
  FEndsOpen = bytes.back() != '\n';
  FBuffer.append(bytes);
}

// With "ab\r" received, the first call gives "ab" and the next returns false. After "\ncd\n"
// arrives, the leading LF is swallowed as the rest of the CR LF and the call gives "cd".
bool TCloudLineSplitter::Next(std::string& line, bool& tooLong) {
  tooLong = false;
  for (;;) {
    // The flag waits until a byte is there to look at, and whatever that byte is settles it.
    if (FSkipLF && FPos < FBuffer.size()) {
      if (FBuffer[FPos] == '\n') FScan = ++FPos;
      FSkipLF = false;
    }
    // Resumes where the last scan stopped, so a long line arriving in small pieces is not searched
    // from its start each time.
    const size_t end = FindLineEnd(FBuffer, std::max(FScan, FPos));
    if (end == std::string::npos) {
      FScan = FBuffer.size();
      const bool over = FBuffer.size() - FPos > FMaxLineBytes;
      if (over) {
        // Only the bound's worth is ever held: the rest of the line is dropped as it comes.
        FBuffer.clear();
        FPos = FScan = 0;
        // With a bound of 4, "abcde" is reported at once. If "fg\rhi\r" follows, "fg" ends the
        // dropped line silently and "hi" is the next line.
        if (!FDropping) {
          FDropping = true;
          tooLong = true;
          return true;
        }
      }
      // Done only when no complete line is left, so many lines in one receipt cost a single erase.
      Compact();
      return false;
    }
    const std::string_view text(FBuffer.data() + FPos, end - FPos);
    size_t next = end + 1;
    if (FBuffer[end] == '\r') {
      if (next < FBuffer.size()) {
        if (FBuffer[next] == '\n') ++next;
      } else {
        // The CR is the last byte held; whether an LF belongs to it shows only with the next
        // receipt.
        FSkipLF = true;
      }
    }
    const bool dropped = FDropping;
    FDropping = false;
    const bool over = text.size() > FMaxLineBytes;
    // The output is written only when a line is really handed out. `text` views the buffer, which
    // stays unchanged until this call ends, so it may still be tested below.
    if (!dropped && !over && !IsBlankLine(text)) line = ValidUtf8(text);
    FPos = FScan = next;
    if (dropped) continue;
    // Reached when an overlong line and its terminator are found together, so it was not reported
    // before.
    if (over) {
      tooLong = true;
      return true;
    }
    if (!IsBlankLine(text)) return true;
  }
}

void TCloudLineSplitter::Clear() {
  FBuffer.clear();
  FPos = FScan = 0;
  FSkipLF = FDropping = FEndsOpen = false;
}

void TCloudLineSplitter::Compact() {
  if (FPos == 0) return;
  FBuffer.erase(0, FPos);
  // Keeps the scan position on the same byte. It cannot go below zero, because Next sets it to the
  // buffer's end before calling here.
  FScan -= FPos;
  FPos = 0;
}

// "a  b " gives "a", "", "b" and "": a trailing blank adds an empty last field, which keeps
// positions exact.
std::vector<std::string> CloudSplitPlain(std::string_view text) {
  std::vector<std::string> fields;
  if (text.empty()) return fields;
  size_t start = 0;
  for (;;) {
    const size_t blank = text.find(' ', start);
    fields.emplace_back(
        text.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
    if (blank == std::string_view::npos) return fields;
    start = blank + 1;
  }
}

// "1 <a b> c" gives "1", "<a b>" and "c". An opening mark inside a group is plain text, and a
// group never closed runs to the end as one field.
std::vector<std::string> CloudSplitGrouped(std::string_view text, char open, char close) {
  std::vector<std::string> fields;
  if (text.empty()) return fields;
  bool inGroup = false;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inGroup) {
      if (c == close) inGroup = false;
    } else if (c == open) {
      inGroup = true;
    } else if (c == ' ') {
      fields.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  fields.emplace_back(text.substr(start));
  return fields;
}

// Strips whole runs of either mark, so "<<a>>" gives "a" and "<>" gives an empty view. The result
// points into the caller's text and must not outlive it.
std::string_view CloudTrimGroup(std::string_view field) {
  const size_t first = field.find_first_not_of("<>");
  if (first == std::string_view::npos) return {};
  return field.substr(first, field.find_last_not_of("<>") + 1 - first);
}

std::string CloudErrorText(const std::string& code) {
  for (const TErrorCode& e : kErrorCodes)
    if (e.Code == code) return std::string(e.Text);
  return "unknown dex error: " + code;
}

std::string CloudMaskSecret(std::string text, std::string_view secret) {
  // An empty secret would match at every position and the loop would not end.
  if (secret.empty()) return text;
  // The 6 is the mask's length. Going on behind the mask keeps a secret such as "*" from being
  // found again in the mask itself; change both together.
  for (size_t pos = text.find(secret); pos != std::string::npos; pos = text.find(secret, pos + 6))
    text.replace(pos, secret.size(), kCloudMask);
  return text;
}

TCloudRequestLine::TCloudRequestLine(std::string_view word, std::string_view connectionID) {
  CheckField(word, "command", false);
  CheckField(connectionID, "connection ID", false);
  FLine.append(word).append(" ").append(connectionID);
  FLog = FLine;
}

// Writes the separating blank first, which is why the constructor lays down the first field
// itself.
void TCloudRequestLine::Add(std::string_view wire, std::string_view log) {
  FLine.append(" ").append(wire);
  FLog.append(" ").append(log);
}

TCloudRequestLine& TCloudRequestLine::Field(std::string_view value, std::string_view name) {
  CheckField(value, name, false);
  Add(value, value);
  return *this;
}

TCloudRequestLine& TCloudRequestLine::Secret(std::string_view value, std::string_view name) {
  CheckField(value, name, false);
  // A mask of fixed length keeps the secret's length out of the log too.
  Add(value, kCloudMask);
  return *this;
}

TCloudRequestLine& TCloudRequestLine::Access(std::string_view token) {
  if (token.empty()) {
    // The placeholder holds the position, so the fields after it do not shift.
    Add("*", "*");
    return *this;
  }
  return Secret(token, "access token");
}

TCloudRequestLine& TCloudRequestLine::Text(std::string_view text, std::string_view name) {
  CheckField(text, name, true);
  Add(text, text);
  return *this;
}

TCloudRequestLine& TCloudRequestLine::Int32(int64_t value, std::string_view name) {
  // The parameter is wider than the wire type so that 2147483648 is refused here, not silently
  // wrapped in a conversion at the call.
  Require(value >= INT32_MIN && value <= INT32_MAX, std::string(name) + " out of range");
  return Int64(value, name);
}

TCloudRequestLine& TCloudRequestLine::Int64(int64_t value, std::string_view name) {
  const std::string text = std::to_string(value);
  Add(text, text);
  return *this;
}

TCloudRequestLine& TCloudRequestLine::SymbolID(int64_t value, std::string_view name) {
  if (value != 0) return Int32(value, name);
  Add("*", "*");
  return *this;
}

std::string TCloudRequestLine::AmountText(long double value, std::string_view name) {
  Require(std::isfinite(value), std::string(name) + " is not a number");
  return CloudAmountToStrInv(value, kAmountDigits);
}

TCloudRequestLine& TCloudRequestLine::Amount(long double value, std::string_view name) {
  const std::string text = AmountText(value, name);
  Add(text, text);
  return *this;
}

TCloudRequestLine& TCloudRequestLine::Group(const std::vector<std::string>& values, std::string_view name) {
  std::string group = "<";
  for (size_t i = 0; i < values.size(); ++i) {
    CheckField(values[i], name, false);
    // A mark inside a value would end the group early for the reader. An empty list is allowed and
    // gives "<>".
    Require(values[i].find_first_of("<>") == std::string::npos, "invalid character in " + std::string(name));
    group.append(i > 0 ? " " : "").append(values[i]);
  }
  group += '>';
  Add(group, group);
  return *this;
}

TCloudRequestLine& TCloudRequestLine::Quoted(std::string_view text, std::string_view name) {
  CheckField(text, name, true);
  Require(text.find('"') == std::string_view::npos, "invalid character in " + std::string(name));
  const std::string quoted = "\"" + std::string(text) + "\"";
  Add(quoted, quoted);
  return *this;
}

TCloudRequestLine& TCloudRequestLine::Date(TDateTime value, std::string_view name) {
  Require(std::isfinite(value), std::string(name) + " is not a number");
  int64_t unixTime = 0;
  try {
    unixTime = CloudDateTimeToUnix(value);
  } catch (const EConvertError&) {
    // Turns the conversion error into the exception the other checks raise, so callers handle one
    // kind.
    Require(false, std::string(name) + " out of range");
  }
  return Int64(unixTime, name);
}
