/*
 * Emits the single compiled copy of the royalty chain's template code.
 */
#include "Blockchain.Royalty.h"

ZT_INSTANTIATE_DATA_CHAIN(TBlockRoyalty);
