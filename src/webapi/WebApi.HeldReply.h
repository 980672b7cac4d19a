#pragma once
// Held replies of the web-user service: a handler keeps the connection's response
// and answers it later from the main thread. Kept apart from the service's units,
// which also see the contract request type of the same name as the HTTP request.

#include <functional>
#include <string>

namespace Http {
class TResponse;
}

// The server sends nothing for `response` when the handler returns; `onRelease`
// runs when the connection destroys the response before it was answered (nothing
// can reach the client then, so it must not be sent).
void HoldReply(Http::TResponse& response, std::function<void()> onRelease);
// Answers a held `response` with `json` and gives it back to the server.
void SendHeldReply(Http::TResponse& response, const std::string& json);
// Gives a held `response` back unanswered, so that the handler's own reply goes out.
void ReturnHeldReply(Http::TResponse& response);
