#pragma once
// The question to the platform's web-account service whether an e-mail address
// is still free for registration.

#include <string>
#include <string_view>

#include "Lib.HttpClient.h"
#include "Lib.UIText.h"

// Where the web-account service is and the key it wants with every request.
struct TWebAccountSettings {
  std::string BaseURL{kDefaultSiteAddress};  // scheme and host, no trailing "/"
  std::string ServiceKey;
};

// The path of the check on the service.
constexpr std::string_view kEmailCheckPath = "/api/v1/user/is-email-available4register";

// POSTs the form "email=<email>&api_key=<key>" (both URL-encoded) to the check's
// path and returns whether the answer contains "\"available\":true". No answer,
// or a status other than 200, raises Exception "impossible to check zentalor
// email", two carriage returns and the reason.
bool IsEmailAvailable(IHttpClient& client, const TWebAccountSettings& settings, const std::string& email);
