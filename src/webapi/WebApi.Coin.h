#pragma once
// The API of the coin game ("system://coin.games"): its newest games and the games webhook.

#include "WebApi.Contract.h"

class TWebApiCoin : public TWebApiGame {
 public:
  // The three are borrowed and must outlive the handler.
  TWebApiCoin(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore);
};
