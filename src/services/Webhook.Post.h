#pragma once
// What the data and NFT webhooks share: the addresses they accept, the POST of
// a document with its bounds, and the endpoint's confirmation.

#include <exception>
#include <string>

#include "Lib.HttpClient.h"

constexpr long kWebhookTimeoutSeconds = 120;  // for one POST and its reply
constexpr size_t kWebhookMaxReply = 1024 * 1024;

// An http or https address; the scheme in any case.
bool IsWebhookURL(const std::string& url);
// POSTs the JSON `body` to `url` (certificates checked, no redirects) and
// returns the answer; `stop` ends the transfer within about a second.
THttpAnswer PostWebhook(const std::string& url, const std::string& body, const std::string& caFile,
                        const THttpStopCheck& stop);
// Raises unless the answer is status 200 with {"success": true, "status": 200}:
// "<status> <status text>", "not success", "status=<value>", or the reply's
// form.
void CheckWebhookReply(const THttpAnswer& answer);
// "<class name>: <message>" of `failure`.
std::string DescribeException(const std::exception_ptr& failure);
