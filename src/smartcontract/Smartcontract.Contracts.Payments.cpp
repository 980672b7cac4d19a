/*
 * Fixed answers without any state: the network argument does not change the result.
 */
#include "Smartcontract.Contracts.Payments.h"

#include "Smartcontract.Types.h"

int64_t GetContractPaymentAccount(const std::string& network) { return kPlatformFeeAccountID; }

long double GetContractPrice() { return 50; }

std::string GetContractPaySymbol() { return "NUBX"; }
