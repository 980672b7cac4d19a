/*
 * Emits the single compiled copy of the transfer chain's template code.
 */
#include "Blockchain.Transfer.h"

ZT_INSTANTIATE_DATA_CHAIN(TBlockTransfer);
