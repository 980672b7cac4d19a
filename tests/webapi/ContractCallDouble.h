#pragma once
// The core as the treasury and payments APIs see it: the contract requests
// sent in the logged-in account's name and the payments webhooks, recorded.

#include <string>
#include <vector>

#include "AppCoreDouble.h"
#include "Lib.Exceptions.h"

class TContractCallDouble : public TAppCoreDouble {
 public:
  // DoContract's four values; the identity is new at every call.
  std::vector<TOwnerCall> ContractCalls;
  std::string Failure;  // when set, DoContract raises it and records nothing
  void DoContract(const std::string& identity, const std::string& uri, const std::string& method,
                  const std::string& params) override {
    if (!Failure.empty()) throw Exception(Failure);
    ContractCalls.push_back({identity, uri, method, params});
  }
  std::vector<TWebhook> PaymentsWebhooks;  // URI holds the merchant's name
  void SetPaymentsWebhook(const std::string& url, const std::string& payName) override {
    RequireLoggedIn();
    PaymentsWebhooks.push_back({url, payName});
  }
};
