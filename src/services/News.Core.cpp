/*
 * Fetches a short list of articles over HTTPS, parses the JSON leniently and passes the articles,
 * and later their pictures, to report callbacks. A list is loaded either through the operation
 * queue or directly on the calling thread; both ways end in SetList. Picture downloads start from
 * the list held at that time, so LoadNewsImages does nothing until a list has arrived. Each
 * download carries its own copy of the article's ID and URL, and its completion checks the ID
 * against the current list.
 */
#include "News.Core.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "Lib.HttpClient.h"
#include "Lib.JsonErrors.h"
#include "Lib.Types.h"
#include "Lib.UIText.h"

namespace {

// A picture on its way: which article it belongs to and its bytes.
class TContentOperation : public TOperation {
 public:
  int32_t Index = 0;
  int32_t NewsID = 0;
  std::string ImageURL;
  TBytes Content;
};

// Each request gets a client of its own, so parallel downloads share no connection state. The
// caller sets the size cap because a list and a picture have different limits.
TCurlHttpClient NewsClient(const TNewsSettings& settings, size_t maxAnswer) {
  TCurlHttpClient client;
  client.Protocols = "https";
  client.CAFile = settings.CAFile;
  client.TimeoutSeconds = kNewsTimeoutSeconds;
  client.MaxAnswerSize = maxAnswer;
  return client;
}

// GETs `url`; anything but 200 raises "<status> <status text>". The request
// stops once the operation is terminated.
std::string Fetch(const TNewsSettings& settings, const std::string& url, size_t maxAnswer,
                  const TOperation* operation) {
  // Without an operation, as in the synchronous load, the stop check stays empty and only the
  // timeout bounds the request.
  THttpStopCheck stop;
  if (operation != nullptr) stop = [operation] { return operation->Terminated(); };
  THttpAnswer answer = NewsClient(settings, maxAnswer).Get(url, stop);
  if (answer.Status != 200) RaiseError(std::to_string(answer.Status) + " " + answer.StatusText);
  return std::move(answer.Body);
}

std::string Text(const nlohmann::json& object, const char* name) {
  if (!object.is_object()) return {};
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Gives a reference to a shared null value when the member is absent or `object` is no object, so
// lookups can be chained: a missing "_links" makes the next Member and Text calls yield null and
// "" instead of raising.
const nlohmann::json& Member(const nlohmann::json& object, const char* name) {
  static const nlohmann::json none;
  if (!object.is_object()) return none;
  const auto found = object.find(name);
  return found != object.end() ? *found : none;
}

// A missing, non-integer or out-of-range ID becomes 0 rather than being cut to 32 bits: 2147483648
// gives 0, not a negative number.
int32_t ArticleID(const nlohmann::json& article) {
  const nlohmann::json& id = Member(article, "id");
  if (id.is_number_integer()) {
    const int64_t value = id.get<int64_t>();
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
      return int32_t(value);
  }
  return 0;
}

}  // namespace

TNewsList ParseNewsList(const std::string& body) {
  nlohmann::json reply;
  try {
    reply = nlohmann::json::parse(body);
  } catch (const nlohmann::json::exception& e) {
    RaiseError("invalid news reply: " + JsonErrorText(e));
  }
  TNewsList list;
  const nlohmann::json& articles = Member(reply, "articles");
  if (!articles.is_array()) return list;
  for (const nlohmann::json& article : articles) {
    if (list.size() >= size_t(kNewsMaxCount)) break;
    const nlohmann::json& images = Member(article, "images");
    list.push_back(TZentalNews::Create(
        ArticleID(article), Text(article, "title"), Text(article, "published_at"), Text(images, "thumbnail"),
        Text(images, "thumbnail_2x"), Text(Member(Member(article, "_links"), "main"), "href")));
  }
  return list;
}

TNewsCore::TNewsCore(TNewsSettings settings, TNewsReports reports)
    : FSettings(std::move(settings)), FReports(std::move(reports)) {
  FOperationQueue = std::make_unique<TOperationQueue>(kNewsConcurrentRequests + 1);
  FOperationQueue->SetMaxConcurrentOperationCount(kNewsConcurrentRequests);
}

// The queue is released before any other member, since its operations use `this`, the settings and
// the reports.
TNewsCore::~TNewsCore() { FOperationQueue.reset(); }

TNewsList TNewsCore::LoadNews(const TOperation* operation) const {
  const std::string url = FSettings.SiteURL + "/api/v1/category/view?id=news&locale=" + GetUILanguageCode();
  return ParseNewsList(Fetch(FSettings, url, kNewsMaxListSize, operation));
}

void TNewsCore::SetList(TNewsList list) {
  FNewsList = std::move(list);
  // An empty list is stored but not reported, so the receiver is not told to clear its articles.
  if (!FNewsList.empty() && FReports.SetNewsList) FReports.SetNewsList(FNewsList);
}

int32_t TNewsCore::PendingRequests() const {
  return FOperationQueue->RunningCount() + FOperationQueue->WaitingCount();
}

void TNewsCore::GetNewsAsync() {
  // The worker builds its own list; the service's list changes on the main
  // thread only, so pictures in flight never read a list being rebuilt.
  auto loaded = std::make_shared<TNewsList>();
  FOperationQueue->AddOperation([this, loaded](TOperation& op) { *loaded = LoadNews(&op); },
                                [this, loaded](TOperation& op) {
                                  // The old list goes even when the load failed. Pictures still in
                                  // flight then find their article unlisted and are dropped.
                                  FNewsList.clear();
                                  if (op.IsCompleted()) SetList(std::move(*loaded));
                                });
}

void TNewsCore::GetNewsSync() {
  FNewsList.clear();
  try {
    SetList(LoadNews(nullptr));
  } catch (const std::exception&) {
    // The start screen keeps what it shows.
  }
}

void TNewsCore::LoadNewsImages(float scale) {
  FScale = scale;
  for (size_t i = 0; i < FNewsList.size(); ++i) {
    const TZentalNews& news = FNewsList[i];
    // The test is strict: a scale of 2.0 takes Image2xURL, while 1.9 or 1.5 takes ImageURL. There
    // is no fallback from one size to the other.
    const std::string& url = FScale > 1.9f ? news.Image2xURL : news.ImageURL;
    if (url.empty()) continue;
    auto op = std::make_unique<TContentOperation>();
    op->Index = int32_t(i);
    op->NewsID = news.ID;
    op->ImageURL = url;
    // Main fills only the operation's own Content and reads settings that do not change after
    // construction, so it needs no lock. The list and the reports are left to Completion.
    op->Main = [this](TOperation& base) {
      auto& content = static_cast<TContentOperation&>(base);
      const std::string bytes = Fetch(FSettings, content.ImageURL, kNewsMaxPictureSize, &base);
      content.Content.assign(bytes.begin(), bytes.end());
    };
    op->Completion = [this](TOperation& base) {
      auto& content = static_cast<TContentOperation&>(base);
      if (!content.IsCompleted() || content.Content.empty() || !FReports.SetNewsContent) return;
      // The list may have been replaced meanwhile: a picture is shown only
      // while its article is listed.
      const bool listed = std::any_of(FNewsList.begin(), FNewsList.end(),
                                      [&](const TZentalNews& news) { return news.ID == content.NewsID; });
      if (listed) FReports.SetNewsContent(content.NewsID, content.Content);
    };
    FOperationQueue->AddOperation(std::move(op));
  }
}
