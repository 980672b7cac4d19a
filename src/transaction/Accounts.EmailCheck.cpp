/*
 * Sends one form request to the web-account service and reduces the answer to a bool, while
 * transport failures and bad statuses leave through one shared exception text.
 */
#include "Accounts.EmailCheck.h"

#include "Lib.Exceptions.h"
#include "Lib.Types.h"

namespace {

[[noreturn]] void RaiseCheckFailed(const std::string& reason) {
  RaiseError("impossible to check zentalor email\r\r" + reason);
}

}  // namespace

bool IsEmailAvailable(IHttpClient& client, const TWebAccountSettings& settings, const std::string& email) {
  const std::string body = "email=" + UrlEncode(email) + "&api_key=" + UrlEncode(settings.ServiceKey);
  THttpAnswer answer;
  try {
    answer = client.PostForm(settings.BaseURL + std::string(kEmailCheckPath), body);
  } catch (const std::exception& e) {
    RaiseCheckFailed(e.what());
  }
  if (answer.Status != 200) RaiseCheckFailed("HTTP status " + std::to_string(answer.Status));
  // Matched as exact text: a 200 answer without it, even an empty body, means not available.
  return answer.Body.find("\"available\":true") != std::string::npos;
}
