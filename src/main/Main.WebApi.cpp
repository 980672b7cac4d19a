/*
 * Builds the web services behind their interfaces, so callers need no concrete class.
 */
#include "Main.WebApi.h"

#include "Accounts.DataFolderAccess.h"
#include "WebApi.Access.h"
#include "WebApi.Core.h"

namespace {

// The web users' key files open as the wallet's own do.
class TProgramWebAccessCore : private TDataFolderAccess, public TWebAccessCore {
 public:
  // The order of the bases matters: TDataFolderAccess is constructed before TWebAccessCore is
  // handed Credentials and HttpClient, and destroyed after it.
  TProgramWebAccessCore(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore)
      : TWebAccessCore(blockchain, queriesCore, appCore, Credentials, HttpClient) {}
};

}  // namespace

std::unique_ptr<IWebAccessCore> NewWebAccessCore(TBlockchain& blockchain, TQueriesCore& queriesCore,
                                                 IAppCore& appCore) {
  return std::make_unique<TProgramWebAccessCore>(blockchain, queriesCore, appCore);
}

// Needs an IWebAccessCore made beforehand, as by NewWebAccessCore, and takes no ownership of it.
std::unique_ptr<IWebApiCore> NewWebApiCore(TBlockchain& blockchain, TQueriesCore& queriesCore,
                                           IWebAccessCore& webAccessCore, IAppCore& appCore) {
  return std::make_unique<TWebApiCore>(blockchain, queriesCore, webAccessCore, appCore);
}
