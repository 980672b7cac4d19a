/*
 * Checks what signed update and note requests write to the chains behind the contract. Each test
 * builds a request with As, runs it through ErrorOf, where an empty string means success, and
 * reads the newest records straight from Db. The master chain ties the results together: each
 * record written here is matched by a master record holding its chain number and block index.
 */
#include "Smartcontract.Update.h"

#include <gtest/gtest.h>

#include "Blockchain.Nodes.h"
#include "Blockchain.Notes.h"
#include "ContractFixture.h"

namespace {

class UpdateAndNotes : public TContractFixture {
 protected:
  UpdateAndNotes() { Sender = RegisterWithKey("node@example.com", 0); }
  // The distance starts at 1: with 10 master records, MasterFromEnd(1) reads index 9, the newest,
  // while 0 would point past the end.
  TDataBlock<TBlockMaster> MasterFromEnd(int64_t back) {
    return Db.MasterChain()->Get(Db.MasterChain()->Count() - back);
  }
  int64_t Sender = 0;
};

TEST_F(UpdateAndNotes, FirstUpdateOfAnIdentityMakesItsNodeThenTheUpdate) {
  const int64_t master = Db.MasterChain()->Count();
  ASSERT_EQ(ErrorOf(As(Sender, Key(0)).GetRequestUpdate(int32_t(Sender), "node-1", "https://a/1")), "");
  const int64_t node = Db.NodesChain()->Count() - 1;
  const auto first = Db.NodesUpdateChain()->Get(Db.NodesUpdateChain()->Count() - 1);
  // One request adds two master records, the node before the update, because the update refers to
  // the node by its index.
  ASSERT_EQ(Db.MasterChain()->Count(), master + 2);
  EXPECT_EQ(MasterFromEnd(2).Data.ChainID, 8);
  EXPECT_EQ(MasterFromEnd(2).Data.BlockIndex, node);
  EXPECT_EQ(MasterFromEnd(1).Data.ChainID, 9);
  EXPECT_EQ(MasterFromEnd(1).Data.BlockIndex, first.ID);
  EXPECT_EQ(MasterFromEnd(1).Data.BlockHash, first.GetHash());
  EXPECT_EQ(Db.NodesChain()->Get(node).Data.Identity, TIdentity::Create("node-1"));
  EXPECT_EQ(first.Data.NodeID, node);
  EXPECT_EQ(first.Data.FromBlock, 0);
  EXPECT_EQ(first.Data.UpdatePath.ToString(), "https://a/1");
  EXPECT_EQ(Db.NodesStateChain()->Get(node).Data.LastUpdate, first.ID);

  const TBytes again = As(Sender, Key(0)).GetRequestUpdate(int32_t(Sender), "node-1", "https://a/2");
  ASSERT_EQ(ErrorOf(again), "");
  EXPECT_EQ(Db.NodesChain()->Count(), node + 1);
  // The identity has its node by now, so only an update is added: from 10 master records the count
  // went to 12 and now to 13.
  EXPECT_EQ(Db.MasterChain()->Count(), master + 3);
  const auto second = Db.NodesUpdateChain()->Get(Db.NodesUpdateChain()->Count() - 1);
  // FromBlock links an update to the node's previous one; the first update had 0 there.
  EXPECT_EQ(second.Data.FromBlock, first.ID);
  EXPECT_EQ(Db.NodesStateChain()->Get(node).Data.LastUpdate, second.ID);
  EXPECT_EQ(second.TimeEvent, RequestOf(again).TimeEvent);
}

TEST_F(UpdateAndNotes, UnsignedRequestsWriteNothing) {
  const auto files = DataFiles();
  for (const TBytes& signedRequest :
       {As(Sender, Key(0)).GetRequestUpdate(int32_t(Sender), "node-1", "https://a/1"),
        As(Sender, Key(0)).GetRequestAddNote(int32_t(Sender), "hello", "#hi", 0)}) {
    // Only the signature is removed, so a missing signature is the sole reason for the refusal.
    TRequestSign unsigned_ = TRequestSign::FromBytes(signedRequest);
    unsigned_.Sign.clear();
    EXPECT_EQ(ErrorOf(unsigned_.ToBytes()), "invalid signature");
  }
  EXPECT_EQ(DataFiles(), files);
}

TEST_F(UpdateAndNotes, ANoteIsOwnedByItsSender) {
  ASSERT_EQ(ErrorOf(As(Sender, Key(0)).GetRequestAddNote(int32_t(Sender), "hello", "#hi", 5)), "");
  const auto note = Db.NotesChain()->Get(Db.NotesChain()->Count() - 1);
  EXPECT_EQ(note.Data.OwnerID, Sender);
  EXPECT_EQ(note.Data.Note.ToString(), "hello");
  EXPECT_EQ(note.Data.Hashtags.ToString(), "#hi");
  EXPECT_EQ(note.Data.Flags, 5);
  EXPECT_EQ(MasterFromEnd(1).Data.ChainID, 17);
  EXPECT_EQ(MasterFromEnd(1).Data.BlockIndex, note.ID);
}

}  // namespace
