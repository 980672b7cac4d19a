#pragma once
// What the creation of a token costs and who receives the fee. The fee is paid
// in the token of the request's pay category: 0 "JXT", 1 "NUBX"; any other
// category raises ERequireException "wrong PayCategory".

#include <cstdint>
#include <string>

// The account that receives the token-creation fee on `network` (the same on every network).
int64_t GetTokenPaymentAccount(const std::string& network);
// The fee in whole units of the category's token.
long double GetTokenPrice(uint8_t payCategory);
std::string GetTokenPaySymbol(uint8_t payCategory);
