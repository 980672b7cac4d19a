/*
 * Posts a JSON document to a webhook address and judges the reply. The functions share no state
 * and each post builds its own client. CheckWebhookReply takes the answer PostWebhook returns,
 * comes back silently on a confirmation and throws otherwise; DescribeException turns a captured
 * failure into one line of text.
 */
#include "Webhook.Post.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "Lib.Exceptions.h"
#include "Lib.JsonErrors.h"
#include "Lib.Types.h"

bool IsWebhookURL(const std::string& url) {
  const size_t end = url.find("://");
  if (end == std::string::npos) return false;
  std::string scheme = url.substr(0, end);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return scheme == "http" || scheme == "https";
}

THttpAnswer PostWebhook(const std::string& url, const std::string& body, const std::string& caFile,
                        const THttpStopCheck& stop) {
  TCurlHttpClient client;
  client.CAFile = caFile;
  client.TimeoutSeconds = kWebhookTimeoutSeconds;
  client.MaxAnswerSize = kWebhookMaxReply;
  // The body is sent in any case: asking first would cost a round trip, and a
  // second of waiting with receivers that never answer "100 Continue".
  client.Headers.push_back("Expect:");
  return client.Post(url, body, "application/json", stop);
}

void CheckWebhookReply(const THttpAnswer& answer) {
  if (answer.Status != 200) RaiseError(std::to_string(answer.Status) + " " + answer.StatusText);
  nlohmann::json reply;
  try {
    reply = nlohmann::json::parse(answer.Body);
  } catch (const nlohmann::json::exception& e) {
    throw EConvertError("invalid webhook reply: " + JsonErrorText(e));
  }
  // Valid JSON that is no object, such as [1], gets end() twice and so fails the form checks
  // below.
  const auto success = reply.is_object() ? reply.find("success") : reply.end();
  const auto status = reply.is_object() ? reply.find("status") : reply.end();
  // The types are checked before get reads them, so a reply like {"success": 1} raises
  // EConvertError, not a JSON library error.
  if (success == reply.end() || !success->is_boolean()) throw EConvertError("invalid reply: \"success\"");
  if (status == reply.end() || !status->is_number_integer()) throw EConvertError("invalid reply: \"status\"");
  Require(success->get<bool>(), "not success");
  Require(status->get<int64_t>() == 200, "status=" + std::to_string(status->get<int64_t>()));
}

// `failure` must not be null, as std::rethrow_exception requires; a thrown value of neither caught
// type passes on to the caller.
std::string DescribeException(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Exception& e) {
    return std::string(e.ClassName()) + ": " + e.what();
  } catch (const std::exception& e) {
    return std::string("Exception: ") + e.what();
  }
}
