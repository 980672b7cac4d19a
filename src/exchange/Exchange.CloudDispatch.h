#pragma once
// One received line of the cloud exchange turned into its record and handed to
// the delegate operation of its answer word.

#include <string>

#include "Exchange.CloudTypes.h"
#include "Lib.Exceptions.h"

// A received line whose strict value is not a number.
ZT_DECLARE_EXCEPTION(ECloudFormatError, EConvertError);

// What a connection keeps from the lines it receives.
struct TCloudSession {
  std::string ConnectionID;  // from the greeting "c2"
  std::string AccessToken;   // from the log-in answer "_StartClient"
};

// Reads `response` by its word (compared exactly) and calls the delegate: the
// greeting and the log-in answer first store their value in `session`; "_UTransfer"
// (the echo of the node's own answer) calls nothing; any other unknown word calls
// OnError with code "0". A strict value that is not a number raises
// ECloudFormatError before the delegate is called; what the delegate raises passes.
void CloudDispatch(const TCloudResponse& response, TCloudDelegate& delegate, TCloudSession& session);
