#pragma once
// The cloud exchange's line protocol: received bytes cut into lines, a line's
// arguments split into fields, the error codes' texts, and the request lines
// built field by field with their log copies.
//
// The protocol cannot quote: a blank would shift the service's field count and
// a CR or LF would begin a command of its own, so a field holding either, or any
// other control character, is refused before anything is sent.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Lib.Types.h"

// The longest line we take from the service; the longest answers (offer books,
// candle series) are tens of KiB.
inline constexpr size_t kMaxCloudLineBytes = 1024 * 1024;
// How a secret shows in a log copy.
inline constexpr char kCloudMask[] = "******";

// Cuts received bytes into lines. A line ends at CR, LF or CR LF and exactly that
// terminator is removed, also when the CR ends one receipt and the LF begins the
// next. Lines holding only blanks and control characters are skipped; lines are
// read as UTF-8 (broken sequences become U+FFFD). A line longer than the bound is
// dropped up to its end and reported once, so memory grows with the bound, not
// with what the service sends.
class TCloudLineSplitter {
 public:
  explicit TCloudLineSplitter(size_t maxLineBytes = kMaxCloudLineBytes) : FMaxLineBytes(maxLineBytes) {}

  void Append(std::string_view bytes);
  // The next complete line; false when none is complete. `tooLong` is set instead
  // of a line for each line dropped for its length.
  bool Next(std::string& line, bool& tooLong);
  // Forgets everything received.
  void Clear();
  // Whether the last receipt did not end with LF: an answer is still arriving.
  bool EndsOpen() const { return FEndsOpen; }

 private:
  void Compact();

  size_t FMaxLineBytes;
  std::string FBuffer;
  size_t FPos = 0;         // start of the first line not yet taken
  size_t FScan = 0;        // FBuffer[FPos, FScan) holds no terminator
  bool FSkipLF = false;    // the last line ended at a CR that ended the buffer
  bool FDropping = false;  // inside a line already reported as too long
  bool FEndsOpen = false;
};

// Fields split at every blank; two blanks give an empty field; an empty text has
// no fields.
std::vector<std::string> CloudSplitPlain(std::string_view text);
// The same, but blanks inside a group from `open` to `close` do not split; the
// marks stay part of the field. One level of grouping.
std::vector<std::string> CloudSplitGrouped(std::string_view text, char open = '<', char close = '>');
// A list element's text: `field` without the "<" and ">" around it.
std::string_view CloudTrimGroup(std::string_view field);

// The text of an error code ("93": "wrong password"), "unknown dex error: " and
// the code for a code that has none.
std::string CloudErrorText(const std::string& code);

// `text` with every occurrence of `secret` shown as the mask.
std::string CloudMaskSecret(std::string text, std::string_view secret);

// One line to the service, built field by field, with its log copy. Every field
// is checked as it is added; a value the protocol cannot carry raises
// ERequireException ("invalid character in <name>", "<name> out of range",
// "<name> is not a number"), so a refused line is never begun on the wire.
class TCloudRequestLine {
 public:
  // Raises for a word or connection ID that is not one field.
  TCloudRequestLine(std::string_view word, std::string_view connectionID);

  TCloudRequestLine& Field(std::string_view value, std::string_view name);
  // Shown as the mask in the log copy.
  TCloudRequestLine& Secret(std::string_view value, std::string_view name);
  // The access token, "*" when there is none; masked in the log copy.
  TCloudRequestLine& Access(std::string_view token);
  // Free text that may hold blanks (a raw command's arguments); no control character.
  TCloudRequestLine& Text(std::string_view text, std::string_view name);
  // A decimal integer of the given wire width.
  TCloudRequestLine& Int32(int64_t value, std::string_view name);
  TCloudRequestLine& Int64(int64_t value, std::string_view name);
  // An order-book symbol ID, 0 written "*".
  TCloudRequestLine& SymbolID(int64_t value, std::string_view name);
  // "." and at most 10 decimals.
  TCloudRequestLine& Amount(long double value, std::string_view name);
  // A local date-time as Unix seconds.
  TCloudRequestLine& Date(TDateTime value, std::string_view name);
  // One group "<v1 v2 ...>" of values each already one field; none may hold "<" or ">".
  TCloudRequestLine& Group(const std::vector<std::string>& values, std::string_view name);
  // Text in double quotes; it may hold blanks, but no control character or quote.
  TCloudRequestLine& Quoted(std::string_view text, std::string_view name);

  // An amount as Amount writes it.
  static std::string AmountText(long double value, std::string_view name);

  // The line to send, CR included.
  std::string Line() const { return FLine + '\r'; }
  // The line as it may be logged, without the CR.
  const std::string& LogLine() const { return FLog; }

 private:
  void Add(std::string_view wire, std::string_view log);

  std::string FLine;
  std::string FLog;
};
