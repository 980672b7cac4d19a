/*
 * Each call runs on its own response, then copies out status, type and body.
 */
#include "WebApi.Nft.Reply.h"

#include "Lib.HTTPContent.h"

TNftGetReply NftGet(TWebApiNft& api, const std::string& tail) {
  Http::TResponse response;
  response.SetResultOK();
  api.DoGet(tail, response);
  return {response.ResultCode, response.ContentType(), response.Content};
}
