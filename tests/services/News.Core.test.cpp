/*
 * Runs TNewsCore against a local HTTPS server and checks what it hands to its two report
 * callbacks. Most tests set the server's answers first, ask for the list with GetNewsAsync or
 * GetNewsSync, and may go on to LoadNewsImages; the callbacks append to Lists and Pictures, which
 * the checks read. Results of asynchronous calls arrive only while the main loop runs, so Settle
 * must pump it before those vectors are read. gtest builds a new fixture for each test, so the
 * only state that could pass between them is the UI language, which the destructor resets.
 */
#include "News.Core.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "HttpsTestServer.h"
#include "Lib.PlainMainLoop.h"
#include "Lib.UIText.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;

// The last digit of the id becomes the day, so article 15 is dated 2026-12-05. The picture
// addresses go into the JSON unescaped and must hold no quotes or backslashes.
std::string Article(int id, const std::string& picture, const std::string& picture2x) {
  return R"({"id":)" + std::to_string(id) + R"(,"title":"Title )" + std::to_string(id) +
         R"(","published_at":"2026-12-0)" + std::to_string(id % 10) + R"(","images":{"thumbnail":")" +
         picture + R"(","thumbnail_2x":")" + picture2x + R"("},"_links":{"main":{"href":"https://site/a)" +
         std::to_string(id) + R"("}}})";
}

class NewsTest : public ::testing::Test {
 protected:
  NewsTest()
      : Server(Folder.Path() + "/ca.pem"),
        News(TNewsSettings{Server.BaseURL(), Folder.Path() + "/ca.pem"},
             TNewsReports{[this](const TNewsList& list) { Lists.push_back(list); },
                          [this](int32_t id, const TBytes& picture) {
                            Pictures.push_back({id, std::string(picture.begin(), picture.end())});
                          }}) {}
  ~NewsTest() override { SetUILanguage(kUILanguageEnglish); }

  // Sets the same answer for both locales, so a test gets its body whatever the UI language is.
  void AnswerList(const std::string& body, int status = 200) {
    for (const char* locale : {"en", "ru"})
      Server.SetAnswer(std::string("/api/v1/category/view?id=news&locale=") + locale,
                       {status, status == 200 ? "OK" : "Server Error", body});
  }
  std::string URL(const std::string& path) const { return Server.BaseURL() + path; }
  // Runs the loop until no request is pending; the 10 s limit turns a stuck request into a failed
  // assertion instead of a hang.
  bool Settle() {
    return Loop.RunUntil([&] { return News.PendingRequests() == 0; }, 10s);
  }

  // The order of these members matters. Folder precedes Server, whose constructor takes a path
  // inside it, and News comes last because it needs the server's address and its callbacks write
  // to Lists and Pictures. Destruction runs in reverse, so News goes while both vectors still
  // exist.
  TPlainMainLoop Loop;
  TTempFolder Folder{"news"};
  THttpsTestServer Server;
  std::vector<TNewsList> Lists;
  std::vector<std::pair<int32_t, std::string>> Pictures;
  TNewsCore News;
};

TEST_F(NewsTest, KeepsTheFirstThreeArticlesInTheRepliesOrder) {
  std::string articles;
  // The ids are in neither rising nor falling order: sorting would give 11, 12, 13 or 15, 14, 13,
  // while the reply's own order gives 15, 11, 14.
  for (int id : {15, 11, 14, 12, 13}) articles += (articles.empty() ? "" : ",") + Article(id, "p", "q");
  AnswerList(R"({"articles":[)" + articles + "]}");
  News.GetNewsAsync();
  ASSERT_TRUE(Settle());
  ASSERT_EQ(Lists.size(), 1u);
  ASSERT_EQ(Lists[0].size(), 3u);
  EXPECT_EQ(Lists[0][0].ID, 15);
  EXPECT_EQ(Lists[0][1].ID, 11);
  EXPECT_EQ(Lists[0][2].ID, 14);
  const TZentalNews& first = Lists[0][0];
  EXPECT_EQ(first.Title, "Title 15");
  EXPECT_EQ(first.Body, "2026-12-05");
  EXPECT_EQ(first.ImageURL, "p");
  EXPECT_EQ(first.Image2xURL, "q");
  EXPECT_EQ(first.ContentURL, "https://site/a15");
  EXPECT_EQ(Server.Seen().at(0).Path, "/api/v1/category/view?id=news&locale=en");
}

TEST_F(NewsTest, AsksInRussianWhenTheScreensSpeakIt) {
  SetUILanguage(kUILanguageRussian);
  AnswerList(R"({"articles":[)" + Article(1, "", "") + "]}");
  // The synchronous call reports before it returns, so no Settle is needed.
  News.GetNewsSync();
  ASSERT_EQ(Lists.size(), 1u);
  EXPECT_EQ(Server.Seen().at(0).Path, "/api/v1/category/view?id=news&locale=ru");
}

TEST_F(NewsTest, RepliesWithoutArticlesSendNothing) {
  // The status 500 case carries a valid article, so only the status can be the reason for sending
  // nothing.
  const struct {
    const char* Case;
    int Status;
    std::string Body;
  } cases[] = {
      {"no articles", 200, R"({"items":[]})"},
      {"articles not an array", 200, R"({"articles":{"id":1}})"},
      {"empty array", 200, R"({"articles":[]})"},
      {"status 500", 500, R"({"articles":[)" + Article(1, "", "") + "]}"},
      {"invalid JSON", 200, R"({"articles":[)"},
      {"not an object", 200, R"([1,2,3])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    AnswerList(c.Body, c.Status);
    News.GetNewsAsync();
    ASSERT_TRUE(Settle());
    // Both ways of asking get the same answer. Lists is not cleared between cases, so one stray
    // report also fails the cases after it.
    News.GetNewsSync();
    EXPECT_TRUE(Lists.empty());
    EXPECT_TRUE(News.NewsList().empty());
  }
}

TEST_F(NewsTest, OddArticleMembersGiveEmptyFields) {
  // A malformed member empties its own field and does not remove the article: even the bare 7
  // keeps its place, which gives three entries. The id "12" is not converted from text, and
  // 4294967296 is 2^32, beyond an int32_t.
  const TNewsList list = ParseNewsList(
      R"({"articles":[7,{"id":"12","title":5,"images":"x","_links":{"main":[]}},{"id":4294967296}]})");
  ASSERT_EQ(list.size(), 3u);
  for (const TZentalNews& news : list) {
    EXPECT_EQ(news.ID, 0);
    EXPECT_EQ(news.Title, "");
    EXPECT_EQ(news.ImageURL, "");
    EXPECT_EQ(news.ContentURL, "");
  }
}

TEST_F(NewsTest, PicturesFollowTheScreenScaleAndSkipMissingOnes) {
  AnswerList(R"({"articles":[)" + Article(1, URL("/1.png"), URL("/1@2x.png")) + "," +
             Article(2, URL("/2.png"), "") + "," + Article(3, "", URL("/3@2x.png")) + "]}");
  // Each picture's body is its own path, so the received bytes tell which address was fetched.
  for (const char* path : {"/1.png", "/1@2x.png", "/2.png", "/3@2x.png"})
    Server.SetAnswer(path, {200, "OK", path});
  News.GetNewsSync();
  ASSERT_EQ(Lists.size(), 1u);

  // From scale 2.0 the 2x address is used, with no fall back to the other size: article 2 has no
  // 2x picture and is skipped here, as article 3 is at 1.9.
  News.LoadNewsImages(2.0f);
  ASSERT_TRUE(Settle());
  // Downloads may finish in any order, so the pairs are sorted by id before the comparison.
  std::sort(Pictures.begin(), Pictures.end());
  EXPECT_EQ(Pictures, (std::vector<std::pair<int32_t, std::string>>{{1, "/1@2x.png"}, {3, "/3@2x.png"}}));

  Pictures.clear();
  News.LoadNewsImages(1.9f);
  ASSERT_TRUE(Settle());
  std::sort(Pictures.begin(), Pictures.end());
  EXPECT_EQ(Pictures, (std::vector<std::pair<int32_t, std::string>>{{1, "/1.png"}, {2, "/2.png"}}));
}

TEST_F(NewsTest, AFailedOrEmptyOrOversizedPictureSendsNothingForItsArticle) {
  AnswerList(R"({"articles":[)" + Article(1, URL("/missing.png"), "") + "," +
             Article(2, URL("/empty.png"), "") + "," + Article(3, URL("/3.png"), "") + "]}");
  Server.SetAnswer("/empty.png", {200, "OK", ""});
  THttpsTestServer::TAnswer huge;
  // One byte over the limit, the smallest size that is too large. The cast comes before the
  // addition so that the sum is made in 64 bits.
  huge.PatternSize = int64_t(kNewsMaxPictureSize) + 1;
  Server.SetAnswer("/3.png", huge);
  News.GetNewsSync();
  News.LoadNewsImages(1.0f);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Pictures.empty());

  Server.SetAnswer("/3.png", {200, "OK", "picture"});
  // A failure is not remembered: the second call asks again and article 3 now gets its picture,
  // while 1 and 2 still give nothing.
  News.LoadNewsImages(1.0f);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Pictures, (std::vector<std::pair<int32_t, std::string>>{{3, "picture"}}));
}

TEST_F(NewsTest, PicturesOfArticlesNoLongerListedAreDropped) {
  AnswerList(R"({"articles":[)" + Article(1, URL("/1.png"), "") + "," + Article(2, URL("/2.png"), "") + "]}");
  for (const char* path : {"/1.png", "/2.png"}) Server.SetAnswer(path, {200, "OK", path, 1, 20ms});
  News.GetNewsSync();
  News.LoadNewsImages(1.0f);
  // A new list arrives before any picture's completion can run.
  AnswerList(R"({"articles":[)" + Article(2, "", "") + "," + Article(5, "", "") + "]}");
  News.GetNewsSync();
  ASSERT_EQ(Lists.size(), 2u);
  ASSERT_TRUE(Settle());
  // Listing is judged by id when the completion runs. Article 2 is in the new list, so its picture
  // is delivered although its new entry has no address; article 1 is gone.
  EXPECT_EQ(Pictures, (std::vector<std::pair<int32_t, std::string>>{{2, "/2.png"}}));
}

TEST_F(NewsTest, DestructionStopsRequestsInFlight) {
  AnswerList(R"({"articles":[)" + Article(1, URL("/slow.png"), "") + "]}");
  News.GetNewsSync();
  Server.SetAnswer("/slow.png", {200, "OK", std::string(100, 'x'), 1, 500ms});
  auto news =
      std::make_unique<TNewsCore>(TNewsSettings{Server.BaseURL(), Folder.Path() + "/ca.pem"}, TNewsReports{});
  AnswerList(R"({"articles":[)" + Article(1, URL("/slow.png"), "") + "]}");
  news->GetNewsSync();
  // The two list calls were requests 1 and 2, so a count of 3 means the picture request has
  // reached the server.
  news->LoadNewsImages(1.0f);
  while (Server.Requests() < 3) std::this_thread::sleep_for(5ms);
  const auto start = std::chrono::steady_clock::now();
  news.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

}  // namespace
