/*
 * Runs the HTTP client against a local HTTPS test server and checks from the server's side what
 * was sent, and from the client's side which answers are refused for their size. The server and
 * the client share one CA file in a temporary folder.
 */
#include "Lib.HttpClient.h"

#include <gtest/gtest.h>

#include <string>

#include "HttpsTestServer.h"
#include "Lib.Exceptions.h"
#include "TempFolder.h"

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() : Server(Folder.Path() + "/ca.pem") {
    Client.Protocols = "https";
    Client.CAFile = Folder.Path() + "/ca.pem";
  }
  // Folder must stay declared before Server, whose initializer uses its path; members are built in
  // this order and destroyed in reverse.
  TTempFolder Folder{"http"};
  THttpsTestServer Server;
  TCurlHttpClient Client;
};

TEST_F(HttpClientTest, RequestHeadersGoWithEveryRequestAndCannotStartAnother) {
  Server.SetAnswer("/a", {200, "OK", "answer"});
  Client.Headers = {"If-Modified-Since: Tue, 15 Dec 2026 10:00:00 GMT", "X-Extra: 1"};
  EXPECT_EQ(Client.Get(Server.BaseURL() + "/a").Body, "answer");
  Client.PostForm(Server.BaseURL() + "/a", "x=1");
  const auto seen = Server.Seen();
  // A fatal check, because seen[1] is read below.
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& request : seen) {
    EXPECT_EQ(request.Header("If-Modified-Since"), "Tue, 15 Dec 2026 10:00:00 GMT");
    EXPECT_EQ(request.Header("X-Extra"), "1");
  }
  EXPECT_EQ(seen[1].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[1].Body, "x=1");

  // The line break would start a second header, so the request must fail before it is sent: the
  // server's count stays at 2.
  Client.Headers = {"X-Extra: 1\r\nAuthorization: Basic eDp5"};
  EXPECT_THROW(Client.Get(Server.BaseURL() + "/a"), Exception);
  EXPECT_EQ(Server.Requests(), 2);
}

TEST_F(HttpClientTest, AnswersOverTheClientsCapAreRefused) {
  Server.SetAnswer("/big", {200, "OK", std::string(2000, 'x')});
  Client.MaxAnswerSize = 1999;
  try {
    Client.Get(Server.BaseURL() + "/big");
    ADD_FAILURE() << "no refusal";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "answer too large");
  }
  // The cap is inclusive: 2000 bytes pass at 2000.
  Client.MaxAnswerSize = 2000;
  EXPECT_EQ(Client.Get(Server.BaseURL() + "/big").Body.size(), 2000u);

  TMemoryStream target;
  // The 5000 given to the call does not lift the client's own cap.
  Client.MaxDownloadSize = 1999;
  EXPECT_THROW(Client.Download(Server.BaseURL() + "/big", target, 5000, {}, {}), Exception);
}

}  // namespace
