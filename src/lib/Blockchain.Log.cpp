/*
 * Forwards chain log lines to the networking log unchanged.
 */
#include "Blockchain.Log.h"

#include "Net.Log.h"

void BlockchainLog(const std::string& text) { NetLog(text); }
