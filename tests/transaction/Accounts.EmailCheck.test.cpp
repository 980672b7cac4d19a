/*
 * Runs IsEmailAvailable through a real TCurlHttpClient against a small HTTP server on the loopback
 * address. A test sets the status and body with SetAnswer, makes the call, then inspects what
 * arrived through LastRequest. The server answers on its own thread, so one mutex guards the
 * answer and the stored request. The request is stored before the answer goes out, so it is
 * already there when the client's call returns. Failures are compared by their message text.
 */
#include "Accounts.EmailCheck.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <thread>

#include "ChainTestSupport.h"

namespace {

// A one-connection-at-a-time HTTP server on 127.0.0.1 that answers every request
// with the status and body it is set to and keeps the last request it got.
class TLocalHttpServer {
 public:
  // The zeroed address asks for port 0, which makes the system pick a free one; getsockname then
  // tells which. The thread starts last, when the listener and port are set.
  TLocalHttpServer() {
    FListener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(FListener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(FListener, 8) != 0 ||
        ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("cannot listen on 127.0.0.1");
    FPort = ntohs(address.sin_port);
    FThread = std::thread([this] { Serve(); });
  }
  ~TLocalHttpServer() {
    ::shutdown(FListener, SHUT_RDWR);  // wakes the accept
    // Serve uses the descriptor until it returns, so the join comes before the close; a number
    // closed earlier could be given to another file or socket.
    FThread.join();
    ::close(FListener);
  }

  std::string BaseURL() const { return "http://127.0.0.1:" + std::to_string(FPort); }
  void SetAnswer(int status, std::string body) {
    const std::lock_guard<std::mutex> guard(FLock);
    FStatus = status;
    FBody = std::move(body);
  }
  std::string LastRequest() {
    const std::lock_guard<std::mutex> guard(FLock);
    return FRequest;
  }

 private:
  void Serve() {
    for (;;) {
      const int connection = ::accept(FListener, nullptr, nullptr);
      // The shutdown in the destructor makes accept fail, which is how this thread ends.
      if (connection < 0) return;
      std::string request;
      char buffer[4096];
      size_t headerEnd = std::string::npos;
      size_t wanted = 0;
      // A request may come in several pieces, so reading goes on until the blank line and the
      // announced body are in. With the blank line found at 200 and a Content-Length of 36, it
      // stops at 200 + 4 + 36 = 240 bytes; the 4 is the length of the blank line's "\r\n\r\n".
      while (headerEnd == std::string::npos || request.size() < headerEnd + 4 + wanted) {
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, size_t(n));
        headerEnd = request.find("\r\n\r\n");
        const size_t lengthAt = request.find("Content-Length: ");
        if (lengthAt != std::string::npos) wanted = std::stoul(request.substr(lengthAt + 16));
      }
      std::string answer;
      {
        // Status and body are read under one guard, so an answer cannot mix two SetAnswer calls.
        // The block ends before the send, which keeps the lock free during network work.
        const std::lock_guard<std::mutex> guard(FLock);
        FRequest = request;
        answer = "HTTP/1.1 " + std::to_string(FStatus) +
                 " Status\r\nContent-Length: " + std::to_string(FBody.size()) +
                 "\r\nConnection: close\r\n\r\n" + FBody;
      }
      ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(connection);
    }
  }

  int FListener = -1;
  uint16_t FPort = 0;
  std::thread FThread;
  std::mutex FLock;
  int FStatus = 200;
  std::string FBody;
  std::string FRequest;
};

std::string CheckError(IHttpClient& client, const TWebAccountSettings& settings) {
  return MessageOf([&] { IsEmailAvailable(client, settings, "a@b.cd"); });
}

}  // namespace

TEST(EmailCheck, ReadsTheAvailableMemberOfTheAnswer) {
  TLocalHttpServer server;
  TCurlHttpClient client;
  const TWebAccountSettings settings{server.BaseURL(), "Key20LettersAndDigit"};
  // A nested member counts, while a space before true gives false: the check goes by the exact
  // spelling, not by what the JSON means. An empty body is a plain false, not an error.
  const struct {
    std::string body;
    bool available;
  } cases[] = {
      {R"({"available":true})", true},
      {R"({"status":"ok","data":{"available":true,"x":1}})", true},
      {R"({"available": true})", false},
      {R"({"available":false})", false},
      {R"({})", false},
      {"", false},
  };
  for (const auto& c : cases) {
    server.SetAnswer(200, c.body);
    EXPECT_EQ(IsEmailAvailable(client, settings, "new.user@example.com"), c.available) << c.body;
  }
}

TEST(EmailCheck, PostsTheEncodedFormToTheCheckPath) {
  TLocalHttpServer server;
  TCurlHttpClient client;
  server.SetAnswer(200, R"({"available":true})");
  // Form delimiters in the e-mail stay inside its value.
  IsEmailAvailable(client, {server.BaseURL(), "Key20LettersAndDigit"}, "a+b&api_key=x@c.de");
  const std::string request = server.LastRequest();
  // rfind from position 0 can match at the start alone, so a result of 0 means the request begins
  // with this line.
  EXPECT_EQ(request.rfind("POST /api/v1/user/is-email-available4register HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
  // The + becomes %2B, & becomes %26, = becomes %3D and @ becomes %40. A bare & would let the
  // e-mail add an api_key field of its own, and a bare + would be read as a space.
  EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4),
            "email=a%2Bb%26api_key%3Dx%40c.de&api_key=Key20LettersAndDigit");
  // So do those in the key.
  IsEmailAvailable(client, {server.BaseURL(), "k&email=x"}, "a@c.de");
  const std::string second = server.LastRequest();
  EXPECT_EQ(second.substr(second.find("\r\n\r\n") + 4), "email=a%40c.de&api_key=k%26email%3Dx");
}

TEST(EmailCheck, NoAnswerOrAnErrorStatusRaises) {
  TCurlHttpClient client;
  std::string closedURL;
  {
    // The inner block ends the server's life, after which nothing listens at closedURL.
    TLocalHttpServer server;
    closedURL = server.BaseURL();
    // The body says the address is available, so the status alone has to cause the error.
    server.SetAnswer(500, R"({"available":true})");
    EXPECT_EQ(CheckError(client, {server.BaseURL(), "k"}),
              "impossible to check zentalor email\r\rHTTP status 500");
    server.SetAnswer(404, "");
    EXPECT_EQ(CheckError(client, {server.BaseURL(), "k"}),
              "impossible to check zentalor email\r\rHTTP status 404");
    // One byte above the limit, the smallest body that must be refused.
    server.SetAnswer(200, std::string(kMaxHttpAnswerSize + 1, ' '));
    EXPECT_EQ(CheckError(client, {server.BaseURL(), "k"}),
              "impossible to check zentalor email\r\ranswer too large");
  }
  const std::string unavailable = CheckError(client, {closedURL, "k"});
  EXPECT_EQ(unavailable.rfind("impossible to check zentalor email\r\r", 0), 0u);
  // The text after the prefix depends on the HTTP library and system, so the test asks just that
  // there is some.
  EXPECT_GT(unavailable.size(), std::string("impossible to check zentalor email\r\r").size());
  // A file URL has to fail like an unreachable server instead of being read from disk.
  EXPECT_EQ(CheckError(client, {"file:///etc", "k"}).rfind("impossible to check zentalor email\r\r", 0), 0u);
}
