#pragma once
// A web-user service that does nothing, beside the application core of the
// same kind (AppCoreDouble.h); tests override what the web API asks of them.

#include "../support/AppCoreDouble.h"
#include "WebApi.Intf.h"

class TWebAccessStub : public IWebAccessCore {
 public:
  void DoSwitchNetwork(const std::string&, const std::string&, const nlohmann::json&) override {}
  void BlocksReceived() override {}
  void RequestRefused(const std::string&, const std::string&) override {}
  std::string DoMethod(const std::string&, const std::string&, Http::TResponse&) override { return {}; }
};
