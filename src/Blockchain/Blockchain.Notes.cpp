/*
 * Instantiates the data chain template for note blocks; the chain class adds only inherited
 * constructors.
 */
#include "Blockchain.Notes.h"

ZT_INSTANTIATE_DATA_CHAIN(TBlockNote);
