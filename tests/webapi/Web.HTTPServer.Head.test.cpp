// The server reads a request head as strictly as RFC 9112 asks of a server, over
// real connections: a valid request is answered and its connection read on; an
// invalid one is refused with its status and its connection closed, so that a
// request after it in the stream (the marker) is never answered. A laxer reader
// would run bytes that a front end framed as a body as a request of their own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HTTPServerTestSupport.h"
#include "Loopback.h"
#include "Web.HTTPServer.h"

namespace {

// The line of every request that keeps the connection open, so that whether the
// marker is answered depends on the row alone.
const std::string kFields = "Host: h\r\nConnection: keep-alive\r\n";
// Sent after every row; closes the connection once answered.
const std::string kMarker = "GET /marker HTTP/1.1\r\nHost: m\r\n\r\n";
// What AnswersUntilClosed gives for the marker: the status, a space and Echo's text, which ends at
// the target because the marker has no body. The marker carries no Connection field, and the test
// counts on the server closing after it; were the connection kept, a row of valid requests would
// end in "still open".
const std::string kMarkerAnswer = "200 GET /marker";

// A request with `line` for its request line, the Host and keep-alive fields,
// then `fields` (each ended by its own line end), the blank line and `body`.
std::string Request(const std::string& line, const std::string& fields = {}, const std::string& body = {}) {
  // Ends the request line and adds the blank line, but leaves fields as they are: one without its
  // own line end would run into the blank line and leave the head unfinished. As kFields already
  // holds a Host, a row that passes another here makes a second one, which is how the rows with
  // two Hosts are built.
  return line + "\r\n" + kFields + fields + "\r\n" + body;
}

// The same without a Host field.
std::string RequestWithoutHost(const std::string& line, const std::string& fields = {}) {
  // Rows that vary the Host use this, since through Request their field would be a second Host and
  // be refused with 400 for that alone. The keep-alive stays, so that a connection closed before
  // the marker is answered is due to the refusal and not to a missing field.
  return line + "\r\nConnection: keep-alive\r\n" + fields + "\r\n";
}

// A GET of `target` carrying `fields`.
std::string Get(const std::string& fields) { return Request("GET /a HTTP/1.1", fields); }

// A POST with `fields` framing `body`.
std::string Post(const std::string& fields, const std::string& body) {
  // No length is worked out here; fields has to state the framing itself. That lets a row pair a
  // body with a framing that is wrong for it, such as hello under a Content-Length of +5.
  return Request("POST /p HTTP/1.1", fields, body);
}

// The body is the raw chunk stream with its size lines, last chunk and closing blank line. Nothing
// is completed for the row, so it can leave out or spoil any part of the framing.
std::string Chunked(const std::string& body) { return Post("Transfer-Encoding: chunked\r\n", body); }

// A request a lax reader would find inside the body of the row before it.
const std::string kSmuggled = "GET /smuggled HTTP/1.1\r\nHost: h\r\n\r\n";
// Comes to 35: 24 bytes of request line, 9 of Host and 2 of blank line. A Content-Length of this
// value covers kSmuggled exactly, so a reader that accepts the field takes it all as a body and
// one that misses the field finds a complete request. It has to stay below kSmuggled, as globals
// of one file are initialised in the order they are written.
const std::string kSmuggledLength = std::to_string(kSmuggled.size());

// Answers every request with its method, its target and its body, so that a
// row shows how its body was framed.
bool Echo(Http::TRequest& request, Http::TResponse& response) {
  response.SetResultOK();
  std::string text = request.Method + " " + request.Resource;
  if (!request.Content.empty()) text += " " + std::string(request.Content.begin(), request.Content.end());
  response.AddContentText(text);
  return true;
}

// A GET whose head (up to its blank line) is `bytes` long.
std::string HeadOf(size_t bytes) {
  // The 4 bytes taken off are the CRLF of the X line and that of the blank line, which do not
  // count as head. What is left is 53 bytes: 17 of request line with its CRLF, 33 of kFields and 3
  // of "X: ".
  const size_t least = Get("X: \r\n").size() - 4;
  // For 100 bytes this pads with 47 letters, and the request is 104 bytes long with its line ends.
  // Fewer than 53 must not be asked for: the subtraction is unsigned and would wrap to a huge
  // count.
  return Get("X: " + std::string(bytes - least, 'a') + "\r\n");
}

// One exchange on a connection of its own. The table fills the members by position, so their order
// matters, and a row that stops after Answers gets the defaults: it expects the connection to stay
// open after a 200 and is sent in one write.
struct TRow {
  const char* Name;
  // A std::string and not a C string, since one row holds a NUL in the middle of a field value.
  std::string Bytes;
  // The answers expected, in order: the status and, for a 200, the echo. The
  // marker is answered after them exactly when all are 200 and the row does
  // not close.
  std::vector<std::string> Answers;
  // The connection ends after the answers, as the row asks.
  bool Closes = false;
  // When not 0, the bytes go in two writes, the second once the server holds
  // the first `Split`.
  size_t Split = 0;
};

// The requests, grouped by the part they vary. 400 is for a malformed or contradictory request,
// 505 for a well-formed version other than 1.1, 421 for a Host the server does not answer to, 413
// for a body too large, 431 for a head too long and 501 for a coding before a final chunked. Some
// rows fix which check decides: HTTP/1.0 without a Host is 505, not 400. Transfer-Encoding lines
// count as one list, so gzip and then chunked on two lines give 501 just as on one.
std::vector<TRow> Rows() {
  // The answer to whatever Get builds, as long as its fields are valid; it ends at the target
  // because these requests have no body.
  const std::string ok = "200 GET /a";
  // Chunk sizes are hexadecimal: 00A and b announce 10 and 11 bytes. In "the last chunk as data"
  // the 5 covers a 0 and two CRLFs, which must not end the body. The two numbers past 64 bits
  // would both wrap to 0, as 10000000000000000 in hexadecimal is 2 to the 64th and
  // 184467440737095516160 is ten times that; a reader without an overflow check would see an empty
  // body. The row with a NUL passes its length of 8, since the literal alone would be cut at the
  // NUL.
  return {
      // Request lines.
      {"origin form", Request("GET /a?x=1&y=%41 HTTP/1.1"), {"200 GET /a?x=1&y=%41"}},
      {"absolute form", Request("GET http://h/a HTTP/1.1"), {"200 GET http://h/a"}},
      {"asterisk form of OPTIONS", Request("OPTIONS * HTTP/1.1"), {"200 OPTIONS *"}},
      {"authority form of CONNECT", Request("CONNECT h:443 HTTP/1.1"), {"200 CONNECT h:443"}},
      {"a method of our own", Request("PURGE /a HTTP/1.1"), {"200 PURGE /a"}},
      {"a method in small letters", Request("get /a HTTP/1.1"), {"200 get /a"}},
      {"empty lines before the request line", "\r\n\r\n" + Get(""), {ok}},
      {"two spaces after the method", Request("GET  /a HTTP/1.1"), {"400"}},
      {"a tab for a space", Request("GET\t/a HTTP/1.1"), {"400"}},
      {"a space after the version", Request("GET /a HTTP/1.1 "), {"400"}},
      {"a space before the method", Request(" GET /a HTTP/1.1"), {"400"}},
      {"no version", Request("GET /a"), {"400"}},
      {"no target", Request("GET HTTP/1.1"), {"400"}},
      {"a method that is no token", Request("GE(T /a HTTP/1.1"), {"400"}},
      {"a space inside the target", Request("GET /a b HTTP/1.1"), {"400"}},
      {"a control character in the target", Request("GET /a\x01 HTTP/1.1"), {"400"}},
      {"a byte above 127 in the target", Request("GET /caf\xC3\xA9 HTTP/1.1"), {"400"}},
      {"a target without its slash", Request("GET a HTTP/1.1"), {"400"}},
      {"the asterisk form of GET", Request("GET * HTTP/1.1"), {"400"}},
      {"a bare LF before the request line", "\n" + Get(""), {"400"}},
      {"a bare CR in the request line", Request("GET /a\r HTTP/1.1"), {"400"}},
      // Versions.
      {"HTTP/1.0", Request("GET /a HTTP/1.0"), {"505"}},
      {"HTTP/1.0 without Host", RequestWithoutHost("GET /a HTTP/1.0"), {"505"}},
      {"HTTP/0.9 named", Request("GET /a HTTP/0.9"), {"505"}},
      {"HTTP/2.0", Request("GET /a HTTP/2.0"), {"505"}},
      {"a version in small letters", Request("GET /a http/1.1"), {"400"}},
      {"a version of two digits", Request("GET /a HTTP/11"), {"400"}},
      {"a version with three numbers", Request("GET /a HTTP/1.1.1"), {"400"}},
      {"a version with a letter", Request("GET /a HTTP/1.x"), {"400"}},
      {"another protocol's name", Request("GET /a HTTPS/1.1"), {"400"}},
      // Field names.
      {"signs a token allows", Get("X-!#$%&'*+.^_`|~: 1\r\n"), {ok}},
      {"an empty name", Get(": x\r\n"), {"400"}},
      {"a name with @", Get("Fo@: x\r\n"), {"400"}},
      {"a control character for a name", Get("\x01: x\r\n"), {"400"}},
      {"a space inside a name", Get("Na me: x\r\n"), {"400"}},
      {"a space before the colon", Get("Name : x\r\n"), {"400"}},
      {"a tab before the colon", Get("Name\t: x\r\n"), {"400"}},
      {"no colon", Get("Name x\r\n"), {"400"}},
      {"a byte above 127 in a name", Get("Caf\xC3\xA9: x\r\n"), {"400"}},
      // Field values.
      {"a tab inside a value", Get("X: a\tb\r\n"), {ok}},
      {"bytes above 127 in a value", Get("X: caf\xE9\r\n"), {ok}},
      {"an empty value", Get("X:\r\n"), {ok}},
      {"blanks around a value", Get("X: \t a \t\r\n"), {ok}},
      {"a form feed in a value", Get("X: a\x0c b\r\n"), {"400"}},
      {"a NUL in a value", Get(std::string("X: a\0b\r\n", 8)), {"400"}},
      {"a DEL in a value", Get("X: a\x7f\r\n"), {"400"}},
      {"an escape in a value", Get("X: \x1b[0m\r\n"), {"400"}},
      // Line ends.
      {"a bare LF ending a field line",
       Post("Dummy: x\nContent-Length: " + kSmuggledLength + "\r\n", kSmuggled),
       {"400"}},
      {"a bare CR ending a field line",
       Post("Dummy: x\rContent-Length: " + kSmuggledLength + "\r\n", kSmuggled),
       {"400"}},
      {"a bare CR inside a name", Post("Content\rLength: " + kSmuggledLength + "\r\n", kSmuggled), {"400"}},
      {"a bare LF before Transfer-Encoding",
       Post("Dummy: x\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n"),
       {"400"}},
      {"a CR before the line end", Get("X: a\r\r\n"), {"400"}},
      {"only LF for line ends", "GET /a HTTP/1.1\nHost: h\nConnection: keep-alive\n\n", {"400"}},
      {"a bare LF in the blank line", Get("X: a\r\n\n"), {"400"}},
      // Folded lines and blanks before a field.
      {"a line folded with a space", Get("X: a\r\n b\r\n"), {"400"}},
      {"a line folded with a tab", Get("X: a\r\n\tb\r\n"), {"400"}},
      {"a blank line start before the first field",
       "GET /a HTTP/1.1\r\n Host: h\r\nConnection: keep-alive\r\n\r\n",
       {"400"}},
      // Host.
      {"no Host", RequestWithoutHost("GET /a HTTP/1.1"), {"400"}},
      {"two Hosts", Get("Host: h\r\n"), {"400"}},
      {"two Hosts in other cases", Get("hOST: h\r\n"), {"400"}},
      {"an empty Host", RequestWithoutHost("GET /a HTTP/1.1", "Host:\r\n"), {ok}},
      {"an address and a port for Host", RequestWithoutHost("GET /a HTTP/1.1", "Host: [::1]:8080\r\n"), {ok}},
      {"a space inside Host", RequestWithoutHost("GET /a HTTP/1.1", "Host: a b\r\n"), {"400"}},
      {"a path in Host", RequestWithoutHost("GET /a HTTP/1.1", "Host: h/a\r\n"), {"400"}},
      {"a user in Host", RequestWithoutHost("GET /a HTTP/1.1", "Host: u@h\r\n"), {"400"}},
      // Host names the server answers to: its own and those listed ("h" and "m").
      {"a listed name with a port", RequestWithoutHost("GET /a HTTP/1.1", "Host: h:80\r\n"), {ok}},
      {"a listed name in capitals", RequestWithoutHost("GET /a HTTP/1.1", "Host: H\r\n"), {ok}},
      {"localhost", RequestWithoutHost("GET /a HTTP/1.1", "Host: LocalHost:8080\r\n"), {ok}},
      {"a loopback address", RequestWithoutHost("GET /a HTTP/1.1", "Host: 127.0.0.1\r\n"), {ok}},
      {"another loopback address", RequestWithoutHost("GET /a HTTP/1.1", "Host: 127.9.9.9:1\r\n"), {ok}},
      {"a name not ours", RequestWithoutHost("GET /a HTTP/1.1", "Host: evil.example\r\n"), {"421"}},
      {"a name not ours with a port",
       RequestWithoutHost("GET /a HTTP/1.1", "Host: evil.example:80\r\n"),
       {"421"}},
      {"a name under a listed one",
       RequestWithoutHost("GET /a HTTP/1.1", "Host: h.evil.example\r\n"),
       {"421"}},
      {"a name under localhost",
       RequestWithoutHost("GET /a HTTP/1.1", "Host: localhost.evil.example\r\n"),
       {"421"}},
      {"a listed name with a port that is no number",
       RequestWithoutHost("GET /a HTTP/1.1", "Host: h:x\r\n"),
       {"421"}},
      {"a listed name with an empty port", RequestWithoutHost("GET /a HTTP/1.1", "Host: h:\r\n"), {"421"}},
      {"an address not ours", RequestWithoutHost("GET /a HTTP/1.1", "Host: 192.0.2.1\r\n"), {"421"}},
      {"an IPv6 address without brackets", RequestWithoutHost("GET /a HTTP/1.1", "Host: ::1\r\n"), {"421"}},
      {"a name not ours, then a request that would pass",
       RequestWithoutHost("GET /a HTTP/1.1", "Host: evil.example\r\n") + Get(""),
       {"421"}},
      // A target in the absolute form names the Host's authority.
      {"the absolute form in capitals", Request("GET HTTP://H/a HTTP/1.1"), {"200 GET HTTP://H/a"}},
      {"the absolute form with a query after the authority",
       Request("GET http://h?x HTTP/1.1"),
       {"200 GET http://h?x"}},
      {"the absolute form naming another server", Request("GET http://other/a HTTP/1.1"), {"400"}},
      {"the absolute form with a port Host lacks", Request("GET http://h:80/a HTTP/1.1"), {"400"}},
      {"the absolute form with a user", Request("GET http://u@h/a HTTP/1.1"), {"400"}},
      {"the absolute form without an authority", Request("GET http:/a HTTP/1.1"), {"400"}},
      // Connection.
      {"close on a second Connection line", Get("Connection: close\r\n"), {ok}, true},
      {"close in a list", Get("Connection: Upgrade ,  CLOSE \r\n"), {ok}, true},
      {"keep-alive and close in one value",
       "GET /a HTTP/1.1\r\nHost: h\r\nConnection: keep-alive, close\r\n\r\n",
       {ok},
       true},
      {"close before keep-alive",
       "GET /a HTTP/1.1\r\nHost: h\r\nConnection: close\r\nConnection: keep-alive\r\n\r\n",
       {ok},
       true},
      {"a token that only starts with close", Get("Connection: closed\r\n"), {ok}},
      // Content-Length.
      {"a length", Post("Content-Length: 5\r\n", "hello"), {"200 POST /p hello"}},
      {"a length of 0", Post("Content-Length: 0\r\n", ""), {"200 POST /p"}},
      {"leading zeros", Post("Content-Length: 005\r\n", "hello"), {"200 POST /p hello"}},
      {"the same length twice",
       Post("Content-Length: 5\r\nContent-Length: 5\r\n", "hello"),
       {"200 POST /p hello"}},
      {"a length with a plus", Post("Content-Length: +5\r\n", "hello"), {"400"}},
      {"a negative length", Post("Content-Length: -5\r\n", "hello"), {"400"}},
      {"two numbers", Post("Content-Length: 5 5\r\n", "hello"), {"400"}},
      {"a list of lengths", Post("Content-Length: 5, 5\r\n", "hello"), {"400"}},
      {"a hexadecimal length", Post("Content-Length: 0x5\r\n", "hello"), {"400"}},
      {"a length with a fraction", Post("Content-Length: 5.0\r\n", "hello"), {"400"}},
      {"an empty length", Post("Content-Length:\r\n", ""), {"400"}},
      {"two lengths that differ",
       Post("Content-Length: 0\r\nContent-Length: " + kSmuggledLength + "\r\n", kSmuggled),
       {"400"}},
      {"a length past the cap",
       Post("Content-Length: " + std::to_string(kMaxContentLength + 1) + "\r\n", ""),
       {"413"}},
      {"a length past 64 bits", Post("Content-Length: 184467440737095516160\r\n", ""), {"413"}},
      {"a length and chunked",
       Post("Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n"),
       {"400"}},
      {"chunked and a length",
       Post("Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", "0\r\n\r\n"),
       {"400"}},
      // Chunked framing.
      {"chunks", Chunked("5\r\nhello\r\n1\r\n!\r\n0\r\n\r\n"), {"200 POST /p hello!"}},
      {"chunked in capitals",
       Post("Transfer-Encoding: CHUNKED\r\n", "5\r\nhello\r\n0\r\n\r\n"),
       {"200 POST /p hello"}},
      {"sizes in either case with leading zeros",
       Chunked("00A\r\n0123456789\r\nb\r\nabcdefghijk\r\n0\r\n\r\n"),
       {"200 POST /p 0123456789abcdefghijk"}},
      {"an empty body", Chunked("0\r\n\r\n"), {"200 POST /p"}},
      {"the last chunk as data", Chunked("5\r\n0\r\n\r\n\r\n0\r\n\r\n"), {"200 POST /p 0\r\n\r\n"}},
      {"trailers", Chunked("2\r\nab\r\n0\r\nX-Sum: 1\r\nY: 2\r\n\r\n"), {"200 POST /p ab"}},
      {"a GET with a chunked body",
       Request("GET /a HTTP/1.1", "Transfer-Encoding: chunked\r\n", "1\r\nx\r\n0\r\n\r\n"),
       {"200 GET /a x"}},
      {"a size that is not hexadecimal", Chunked("g\r\nhello\r\n0\r\n\r\n"), {"400"}},
      {"an empty size", Chunked("\r\nhello\r\n0\r\n\r\n"), {"400"}},
      {"a size with a sign", Chunked("+5\r\nhello\r\n0\r\n\r\n"), {"400"}},
      {"a size followed by a blank", Chunked("5 \r\nhello\r\n0\r\n\r\n"), {"400"}},
      {"data longer than its size", Chunked("3\r\nhello\r\n0\r\n\r\n"), {"400"}},
      {"data without its line end", Chunked("5\r\nhello0\r\n\r\n"), {"400"}},
      {"data ended by a bare LF", Chunked("5\r\nhello\n0\r\n\r\n"), {"400"}},
      {"a size line ended by a bare LF", Chunked("5\nhello\r\n0\r\n\r\n"), {"400"}},
      {"a size past the cap", Chunked("1000001\r\n"), {"413"}},
      {"a size past 64 bits", Chunked("10000000000000000\r\n"), {"413"}},
      {"a trailer ended by a bare LF", Chunked("0\r\nX: 1\nY: 2\r\n\r\n"), {"400"}},
      {"a trailer that is no field", Chunked("0\r\nnot a field\r\n\r\n"), {"400"}},
      // Chunk extensions.
      {"an extension", Chunked("5;name\r\nhello\r\n0\r\n\r\n"), {"200 POST /p hello"}},
      {"an extension with a value",
       Chunked("5;name=value\r\nhello\r\n0;last=1\r\n\r\n"),
       {"200 POST /p hello"}},
      {"a quoted value", Chunked("5;n=\"a \\\"b\\\"; c\"\r\nhello\r\n0\r\n\r\n"), {"200 POST /p hello"}},
      {"blanks around the signs", Chunked("5 ; a = 1 ;b\r\nhello\r\n0\r\n\r\n"), {"200 POST /p hello"}},
      {"several extensions", Chunked("5;a;b=2;c=\"3\"\r\nhello\r\n0\r\n\r\n"), {"200 POST /p hello"}},
      {"an extension without a name", Chunked("5;=1\r\nhello\r\n0\r\n\r\n"), {"400"}},
      {"an extension with an empty value", Chunked("5;a=\r\nhello\r\n0\r\n\r\n"), {"400"}},
      {"a blank after an extension", Chunked("5;a \r\nhello\r\n0\r\n\r\n"), {"400"}},
      {"a quoted value not closed", Chunked("5;a=\"1\r\nhello\r\n0\r\n\r\n"), {"400"}},
      {"a control character in an extension", Chunked("5;a\x01\r\nhello\r\n0\r\n\r\n"), {"400"}},
      {"a bare LF in an extension", Chunked("5;a\nb\r\nhello\r\n0\r\n\r\n"), {"400"}},
      {"a bare CR in an extension", Chunked("5;a\rb\r\nhello\r\n0\r\n\r\n"), {"400"}},
      {"an extension after no size", Chunked(";a\r\nhello\r\n0\r\n\r\n"), {"400"}},
      // Transfer codings.
      {"an empty item before chunked",
       Post("Transfer-Encoding: , chunked\r\n", "0\r\n\r\n"),
       {"200 POST /p"}},
      {"another coding before chunked", Post("Transfer-Encoding: gzip, chunked\r\n", "0\r\n\r\n"), {"501"}},
      {"an unknown coding before chunked", Post("Transfer-Encoding: foo, chunked\r\n", "0\r\n\r\n"), {"501"}},
      {"codings over two lines",
       Post("Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n"),
       {"501"}},
      {"chunked before another coding", Post("Transfer-Encoding: chunked, gzip\r\n", "0\r\n\r\n"), {"400"}},
      {"chunked twice", Post("Transfer-Encoding: chunked, chunked\r\n", "0\r\n\r\n"), {"400"}},
      {"chunked twice over two lines",
       Post("Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n"),
       {"400"}},
      {"identity alone", Post("Transfer-Encoding: identity\r\n", kSmuggled), {"400"}},
      {"an unknown coding alone", Post("Transfer-Encoding: foo\r\n", kSmuggled), {"400"}},
      {"chunked with a parameter", Post("Transfer-Encoding: chunked;q=1\r\n", "0\r\n\r\n"), {"400"}},
      {"an empty coding", Post("Transfer-Encoding:\r\n", kSmuggled), {"400"}},
      {"a coding that is no token", Post("Transfer-Encoding: chu@nked, chunked\r\n", "0\r\n\r\n"), {"400"}},
      {"chunked as part of a name", Post("Transfer-Encoding: xchunked\r\n", "0\r\n\r\n"), {"400"}},
      // Heads too long.
      {"a head past its cap", Get("X: " + std::string(kMaxHeaderLength, 'a') + "\r\n"), {"431"}},
      {"a head at its cap", HeadOf(kMaxHeaderLength), {ok}},
      {"a head one past its cap", HeadOf(kMaxHeaderLength + 1), {"431"}},
      // The cap counts the head's bytes, wherever a write ends.
      {"a head at its cap, the blank line's last byte apart",
       HeadOf(kMaxHeaderLength),
       {ok},
       false,
       kMaxHeaderLength + 3},
      {"a head at its cap, the blank line's last two bytes apart",
       HeadOf(kMaxHeaderLength),
       {ok},
       false,
       kMaxHeaderLength + 2},
      {"a head at its cap, the blank line's last three bytes apart",
       HeadOf(kMaxHeaderLength),
       {ok},
       false,
       kMaxHeaderLength + 1},
      {"a head one past its cap, the blank line's last byte apart",
       HeadOf(kMaxHeaderLength + 1),
       {"431"},
       false,
       kMaxHeaderLength + 4},
      // Pipelining.
      {"two GETs", Get("") + Request("GET /b HTTP/1.1"), {ok, "200 GET /b"}},
      {"a body and a GET", Post("Content-Length: 2\r\n", "xy") + Get(""), {"200 POST /p xy", ok}},
      {"chunks and a GET", Chunked("1\r\nz\r\n0\r\n\r\n") + Get(""), {"200 POST /p z", ok}},
      {"an empty line between two", Get("") + "\r\n" + Get(""), {ok, ok}},
      {"a valid request, then a refused one", Get("") + Get("Fo@: x\r\n") + Get(""), {ok, "400"}},
      {"a refused request, then a valid one", Get("Fo@: x\r\n") + Get(""), {"400"}},
  };
}

// The answers on `client` until it closes: each one's status and, for a 200,
// its body.
std::vector<std::string> AnswersUntilClosed(TPlainMainLoop& loop, TRawSocket& client) {
  std::string received;
  // The bytes are taken over before the result is returned, so that an answer arriving in the same
  // poll as the close is not lost. Received is cleared each time, or the next poll would append
  // the same bytes again. What an earlier wait left in it is picked up here too.
  const bool closed = WaitFor(loop, [&] {
    const bool open = client.Poll();
    received.append(client.Received.begin(), client.Received.end());
    client.Received.clear();
    return !open;
  });
  std::vector<std::string> answers;
  // Answers are split only after the wait, when no more bytes are expected, so an answer that is
  // still incomplete here is cut short and not just late. It stays in received and is reported
  // below.
  while (auto taken = TakeResponse(received)) {
    // The status follows "HTTP/1.1 ", which is 9 characters long: in "HTTP/1.1 404 Not Found" this
    // takes 404.
    const std::string status = taken->Head.substr(9, 3);
    // The body of a refusal is dropped, so the rows do not depend on the wording of an error page.
    answers.push_back(status == "200" ? status + " " + taken->Body : status);
  }
  // Both this and the leftover bytes go into the list as entries that no row expects, so the
  // comparison fails and its message shows the reason.
  if (!closed) answers.push_back("still open");
  if (!received.empty()) answers.push_back("left over: " + received);
  return answers;
}

}  // namespace

// Runs the rows one after another against a single server, each over a new connection, and
// compares the full list of answers up to the close. A refused row passes only if its status is
// the last thing received: an answer to the marker, or to a request hidden in the row's body,
// would be one entry too many.
TEST(HTTPServerHead, AnswersValidRowsAndRefusesTheRestClosing) {
  THTTPServerFixture fixture;
  fixture.Server.Start(0, Loopback(28, 97));
  // Stops the test here, as without a port each row would fail to connect and hide the cause.
  ASSERT_NE(fixture.Server.Port(), 0);
  fixture.Server.FOnApiRequest = Echo;
  for (const TRow& row : Rows()) {
    TRawSocket client = ConnectToAddress(Loopback(28, 97), fixture.Server.Port());
    // A head of N bytes is followed by two CRLFs, so the request is N + 4 bytes long. With N at
    // the cap, a split at the cap + 3 holds back the last LF, + 2 the whole last CRLF and + 1
    // three bytes. In each case the server holds more bytes than the cap while it waits, and has
    // to tell that the surplus belongs to the line ends and not to the head. With N one past the
    // cap, the split at the cap + 4 again holds back one byte.
    if (row.Split != 0) {
      client.SendAll(BytesOf(row.Bytes.substr(0, row.Split)));
      // Held, or already answered and closed: then the rest is not sent.
      WaitFor(fixture.Loop, [&] {
        client.Poll();
        // The count is asked of the server and not of this connection, so it equals Split only if
        // no earlier row has left bytes there; running the rows one at a time keeps it so. Waiting
        // for it keeps the two writes apart: sent at once, they could be read together and the
        // split would test nothing. An answer ends the wait as well, since a head over the cap may
        // be refused before its last byte arrives.
        return fixture.Server.BufferedBytes() == int64_t(row.Split) || !client.Received.empty();
      });
    }
    // With a Split of 0 nothing has been sent yet, and substr gives the whole row. The marker goes
    // in the same write, so after a refused request the next one is already in the stream and
    // would be answered if the server read on.
    if (client.Received.empty()) client.SendAll(BytesOf(row.Bytes.substr(row.Split) + kMarker));
    std::vector<std::string> expected = row.Answers;
    // Two valid GETs thus expect three answers, the marker's last, while a 200 followed by a 400
    // expects just those two. A row that closes expects no marker even though its answer is a 200.
    if (!row.Closes && std::all_of(expected.begin(), expected.end(),
                                   [](const std::string& a) { return a.starts_with("200"); }))
      expected.push_back(kMarkerAnswer);
    // Compares number and order as well as content, and the row's name tells which one failed.
    EXPECT_EQ(AnswersUntilClosed(fixture.Loop, client), expected) << row.Name;
  }
  // Each client went out of scope at the end of its turn of the loop, so none is left when the
  // fixture drains.
  fixture.Drain();
}
