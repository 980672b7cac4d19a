#pragma once
// The log of the chain database, the contract dispatcher and the exception
// handler. It shares the networking log, so that their lines interleave in order.

#include <string>

void BlockchainLog(const std::string& text);
