/*
 * Passes each call on to the HTTPS test server it owns and reads the last request from that
 * server's record.
 */
#include "TickerServer.h"

#include "HttpsTestServer.h"

TTickerServer::TTickerServer(const std::string& caFile)
    : FServer(std::make_unique<THttpsTestServer>(caFile)) {}

// Defined here because unique_ptr can delete THttpsTestServer only where that type is complete.
TTickerServer::~TTickerServer() = default;

std::string TTickerServer::Host() const { return FServer->Host(); }

void TTickerServer::SetAnswer(const std::string& path, const TAnswer& answer) {
  FServer->SetAnswer(path, {answer.Status, answer.StatusText, answer.Body, answer.PieceSize, answer.Pause});
}

int TTickerServer::Requests() const { return FServer->Requests(); }

std::string TTickerServer::LastMethod() const {
  const auto seen = FServer->Seen();
  return seen.empty() ? "" : seen.back().Method;
}

// Empty until a request has arrived.
std::string TTickerServer::LastHeader(const std::string& name) const {
  const auto seen = FServer->Seen();
  return seen.empty() ? "" : seen.back().Header(name);
}
