#pragma once
// The rules a received head is read by (RFC 9110 and RFC 9112): its lines end in
// CR LF and nothing else; a request line is a method, a target and a version
// between single spaces; every field line is a name (a token), a colon right
// after it and a value without control characters but the tab; an HTTP/1.1
// request names one Host, which a target in the absolute form repeats; a body is framed by one length or by
// chunked coding last. A head that breaks one is refused, never mended: a front end that reads it another way
// would frame the bytes after it otherwise, and they would run here as a request it never saw.

#include <cstddef>
#include <cstdint>
#include <string_view>

// Whether `text` is a token: one or more of the characters a method or a field
// name is made of.
bool IsToken(std::string_view text);

// Whether `line` is a field line: a token, a colon right after it and a value
// without control characters but the tab.
bool IsFieldLine(std::string_view line);

// Whether `text`, what follows a chunk's size on its line, is a list of chunk
// extensions: each a semicolon, a name and, after "=", a token or a quoted text,
// blanks allowed only around the semicolons and the "=".
bool IsChunkExtensions(std::string_view text);

// Where the head at the start of `text` ends: the position of its blank line
// (CR LF CR LF), npos while it has not come. The search resumes at `scanned`,
// which it moves on to where it stopped. Sets `bare`, and returns npos, when a
// CR or an LF stands alone first.
size_t FindHeadEnd(std::string_view text, size_t& scanned, bool& bare);

// How a received head frames its body, or the status it is refused with.
struct THeadFraming {
  int32_t Refusal = 0;  // 400, 413 or 501 when refused
  bool HasLength = false;
  int32_t Length = 0;
  bool Chunked = false;
  // A response whose codings do not end with chunked: its body runs to the close.
  bool RunsToClose = false;
};

// Reads `head` (its first line and its field lines, without the blank line).
// A request's line must be well formed; an HTTP/1.1 one must name exactly one
// Host, and a target in the absolute form must name that Host as its
// authority; its transfer codings must end with chunked (400) and hold no other, as
// no other is implemented (501). A length above `maxLength` is refused (413).
THeadFraming ReadHeadFraming(std::string_view head, bool request, int32_t maxLength);
