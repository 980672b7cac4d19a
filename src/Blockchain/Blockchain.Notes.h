#pragma once
// The "notes" chain: the public text notes that accounts publish, one block each.

#include <cstddef>
#include <cstdint>

#include "Blockchain.DataChain.h"
#include "Blockchain.DataTypes.h"

struct TBlockNote {
  int64_t OwnerID;  // the publishing account
  TString<301> Note;
  TString<51> Hashtags;
  int32_t Flags;  // the publisher's; not interpreted
};
static_assert(offsetof(TBlockNote, OwnerID) == 0 && offsetof(TBlockNote, Note) == 8 &&
              offsetof(TBlockNote, Hashtags) == 610 && offsetof(TBlockNote, Flags) == 712 &&
              sizeof(TBlockNote) == 720);
static_assert(offsetof(TDataBlock<TBlockNote>, Data) == 48 &&
              offsetof(TDataBlock<TBlockNote>, TimeEvent) == 768 && sizeof(TDataBlock<TBlockNote>) == 776);

// Compiled once, in Blockchain.Notes.cpp.
ZT_EXTERN_DATA_CHAIN(TBlockNote);

class TNotesChain : public TDataChain<TBlockNote> {
 public:
  using TDataChain::TDataChain;
};
