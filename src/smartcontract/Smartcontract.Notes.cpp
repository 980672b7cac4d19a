/*
 * Turns a signed AddNote request into one block of the notes chain, taking the owner from the
 * request's sender rather than from its parameters, and raises for any other method.
 */
#include "Smartcontract.Notes.h"

#include "Blockchain.Notes.h"

void TContractNotes::DoTransaction() {
  RequireSigned();
  if (Request.Method == "AddNote")
    AddNote(TDataNote::Parse(Request.Params));
  else
    RaiseUnknownCall(Request.Method);
}

void TContractNotes::AddNote(const TDataNote& data) {
  auto block = Blockchain.NotesChain()->NewBlock();
  block.Data.OwnerID = Request.SenderID;
  block.Data.Note = TString<301>::Create(data.Note);
  block.Data.Hashtags = TString<51>::Create(data.Hashtags);
  block.Data.Flags = data.Flags;
  AppendBlock(Blockchain, *Blockchain.NotesChain(), block, Request.TimeEvent);
}
