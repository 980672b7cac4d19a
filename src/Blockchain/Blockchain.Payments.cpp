/*
 * Instantiates the data chain template for payment blocks, which TPaymentsChain uses without
 * methods of its own.
 */
#include "Blockchain.Payments.h"

ZT_INSTANTIATE_DATA_CHAIN(TBlockDataPayment);
