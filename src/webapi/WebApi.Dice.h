#pragma once
// The API of the dice game ("system://dice.games"): its newest games and the games webhook.

#include "WebApi.Contract.h"

class TWebApiDice : public TWebApiGame {
 public:
  // The three are borrowed and must outlive the handler.
  TWebApiDice(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore);
};
