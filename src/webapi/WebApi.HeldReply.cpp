/*
 * Suspends a response with a release callback and later lifts both. SendHeldReply lifts them
 * before sending, so destroying an answered response no longer runs onRelease.
 */
#include "WebApi.HeldReply.h"

#include "Lib.HTTPContent.h"

void HoldReply(Http::TResponse& response, std::function<void()> onRelease) {
  response.FSuspended = true;
  response.FOnDestroy = [onRelease = std::move(onRelease)](Http::TContent&) { onRelease(); };
}

void SendHeldReply(Http::TResponse& response, const std::string& json) {
  ReturnHeldReply(response);
  response.AddContentJson(json);
  response.Send();
}

void ReturnHeldReply(Http::TResponse& response) {
  response.FOnDestroy = nullptr;
  response.FSuspended = false;
}
