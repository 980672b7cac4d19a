#pragma once
// The program's web API and web-user service (kept apart from the other
// factories: the web API's HTTP names clash with the requests').

#include <memory>

#include "WebApi.Intf.h"

class IAppCore;
class TBlockchain;
class TQueriesCore;

// The web-user service; its users' key files open with the data folder's
// credential store.
std::unique_ptr<IWebAccessCore> NewWebAccessCore(TBlockchain& blockchain, TQueriesCore& queriesCore,
                                                 IAppCore& appCore);
std::unique_ptr<IWebApiCore> NewWebApiCore(TBlockchain& blockchain, TQueriesCore& queriesCore,
                                           IWebAccessCore& webAccessCore, IAppCore& appCore);
