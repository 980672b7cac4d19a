#pragma once
// The NFT API's GET as the router runs it, kept apart from the HTTP message
// classes: their TRequest would clash with the contract request of the
// contract fixtures in one translation unit.

#include <cstdint>
#include <string>

#include "Lib.Stream.h"
#include "WebApi.Nft.h"

struct TNftGetReply {
  int32_t Status = 0;
  std::string ContentType;
  TBytes Content;
};

// Status 200 first, then `api`.DoGet(`tail`); its exception passes on.
TNftGetReply NftGet(TWebApiNft& api, const std::string& tail);
