/*
 * Copies a contract block into a plain query result, with the block's time as its creation time.
 */
#include "Queries.Contracts.Types.h"

Queries::TContract::TContract(const TContractsChain::TBlock& block)
    : ID(block.ID),
      OwnerID(block.Data.OwnerID),
      Name(block.Data.Name.ToString()),
      URI(block.Data.URI.ToString()),
      SourceHash(block.Data.SourceHash.ToString()),
      CreateTime(block.TimeEvent) {}
