#pragma once
// What registering a merchant's payment contract ("system://payments/" and a
// name) costs and who receives the fee: 50 "NUBX" to account 3, on every network.

#include <cstdint>
#include <string>

// The account that receives the fee on `network` (the same on every network).
int64_t GetContractPaymentAccount(const std::string& network);
// The fee in whole units of GetContractPaySymbol's token.
long double GetContractPrice();
std::string GetContractPaySymbol();
