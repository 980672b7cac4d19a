#include "Blockchain.Notes.h"

#include <gtest/gtest.h>

#include <string>

#include "ChainTestSupport.h"
#include "LedgerTestSupport.h"

TEST(Notes, NoteIsStoredCutToItsWidths) {
  TChainTestFolder folder;
  TNotesChain chain(folder.File("notes"));
  EXPECT_EQ(chain.Count(), 1);
  const int64_t id = AppendBlock(chain, [](TBlockNote& n) {
    n.OwnerID = 9;
    n.Note = TString<301>::Create(std::string(400, 'x'));
    n.Hashtags = TString<51>::Create(std::string(60, '#'));
    n.Flags = -5;
  }, 77);
  EXPECT_EQ(id, 1);

  TNotesChain reopened(folder.File("notes"));
  const auto block = reopened.Get(id);
  EXPECT_EQ(block.Data.OwnerID, 9);
  EXPECT_EQ(block.Data.Note.ToString(), std::string(301, 'x'));
  EXPECT_EQ(block.Data.Hashtags.ToString(), std::string(51, '#'));
  EXPECT_EQ(block.Data.Flags, -5);
  EXPECT_EQ(block.TimeEvent.Data, 77);
  reopened.Validate();
}
