/*
 * Stores a note whose texts are too long and reads it back after reopening the database, so the
 * values checked come from the file. The note is cut from 400 to 301 units and the hashtags from
 * 60 to 51.
 */
#include "Blockchain.Notes.h"

#include <gtest/gtest.h>

#include <string>

#include "LedgerFixture.h"

namespace {

class Notes : public ::testing::Test, public TLedgerFixture {};

TEST_F(Notes, NoteIsStoredCutToItsWidths) {
  EXPECT_EQ(Db.NotesChain()->Count(), 1);
  const int64_t id = AddNote(9, std::string(400, 'x'), std::string(60, '#'), -5);
  EXPECT_EQ(id, 1);

  Db.Open("testnet", Db.DataPath(), nullptr);
  const auto block = Db.NotesChain()->Get(id);
  EXPECT_EQ(block.Data.OwnerID, 9);
  EXPECT_EQ(block.Data.Note.ToString(), std::string(301, 'x'));
  EXPECT_EQ(block.Data.Hashtags.ToString(), std::string(51, '#'));
  EXPECT_EQ(block.Data.Flags, -5);
  EXPECT_EQ(block.TimeEvent, Time);
  Db.NotesChain()->Validate();
}

}  // namespace
