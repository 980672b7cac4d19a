/*
 * Checks the payloads for updates, storages, files, notes, contracts and payments by running rows
 * of text through Parse and, where the record has one, Format. The parsers differ in strictness:
 * storage sizes keep the digits before a bad character, while a file size with such a character is
 * refused. Rows with several bad values pin which one is reported, and so the order of the checks.
 */
#include "Transaction.Types.Storage.h"

#include "PayloadTest.h"

namespace {

const std::string kIdentity = "0123456789abcdef0123456789abcdef";  // 32 characters

}  // namespace

TEST(TDataUpdate, Table) {
  RunPayloadCases<TDataUpdate>({
      {P({"node", "/path"}), P({"node", "/path"}), ""},
      {P({"", ""}), "", "wrong NodeIdentity"},
      {P({"node", ""}), "", "wrong UpdatePath"},
      {"node", "", "wrong params count"},
  });
}

TEST(StoragePayloads, SizesKeepThePartialReadAndOnlyValueChecksReject) {
  // An unreadable size does not fail by itself: "12ab" gives 12, "ab" gives 0 and "-5x" gives -5,
  // and the last two are then refused as values. That is why an empty identity is reported ahead
  // of the size "ab".
  RunPayloadCases<TDataStorage>({
      {P({"id", "store", "", "12ab"}), P({"id", "store", "", "12"}), ""},
      {P({"id", "store", "host:7777", "$10"}), P({"id", "store", "host:7777", "16"}), ""},
      {P({"id", "store", "", "ab"}), "", "wrong SizeKb"},
      {P({"id", "store", "", "-5x"}), "", "wrong SizeKb"},
      {P({"", "", "", "ab"}), "", "wrong Identity"},
      {P({"id", "", "", "ab"}), "", "wrong StorageName"},
      {P({"id", "store", ""}), "", "wrong params count"},
  });
  // A size of 0 is accepted here, unlike in TDataStorage, but -1 is not. Flags 3 and -1 lie
  // outside the accepted range.
  RunPayloadCases<TDataChangeStorage>({
      {P({"4", "0", "2"}), P({"4", "0", "2"}), ""},
      {P({"4x", "10y", "1z"}), P({"4", "10", "1"}), ""},
      {P({"0", "0", "0"}), "", "wrong StorageID"},
      {P({"4", "0", "3"}), "", "wrong Flags"},
      {P({"4", "0", "-1"}), "", "wrong Flags"},
      {P({"4", "-1", "0"}), "", "wrong SizeKb"},
  });
}

TEST(FilePayloads, FileAndFileCategory) {
  // TDataFile has no Format, so the first row leaves the expected text empty and only requires
  // that Parse does not throw. The identity without its first character has 31 characters and is
  // refused.
  RunPayloadCases<TDataFile>({
      {P({kIdentity, "a.txt", "", "10", "hash"}), "", ""},
      // The size is checked before the identity.
      {P({"short", "a.txt", "", "0", "hash"}), "", "wrong FileSize"},
      {P({kIdentity.substr(1), "a.txt", "", "10", "hash"}), "", "wrong FileIdentity"},
      {P({kIdentity, "", "", "10", "hash"}), "", "wrong FileName"},
      {P({kIdentity, "a.txt", "", "10", ""}), "", "wrong FileHash"},
      {P({kIdentity, "a.txt", "", "10x", "hash"}), "", "wrong FileSize"},
  });
  // With six values the sixth is PayCategory and FileCategory becomes 0; with seven both are
  // given. So the same "x" in sixth place is a wrong PayCategory or a wrong FileCategory,
  // depending on the count.
  RunPayloadCases<TDataFileCategory>({
      {P({kIdentity, "a.txt", "d", "10", "hash", "1"}), P({kIdentity, "a.txt", "d", "10", "hash", "0", "1"}),
       ""},
      {P({kIdentity, "a.txt", "d", "10", "hash", "3", "1"}),
       P({kIdentity, "a.txt", "d", "10", "hash", "3", "1"}), ""},
      {P({kIdentity, "a.txt", "d", "10", "hash"}), "", "wrong params count"},
      {P({kIdentity, "a.txt", "d", "10", "hash", "3", "1", ""}), "", "wrong params count"},
      {P({kIdentity, "a.txt", "d", "10", "hash", "x", "1"}), "", "wrong FileCategory"},
      {P({kIdentity, "a.txt", "d", "10", "hash", "x"}), "", "wrong PayCategory"},
      // The fee currency is checked only after the file checks pass.
      {P({kIdentity, "a.txt", "d", "0", "hash", "0"}), "", "wrong FileSize"},
      {P({kIdentity, "a.txt", "d", "10", "hash", "0"}), "", "wrong PayCategory"},
  });
  const auto category =
      TDataFileCategory::FromFile(TDataFile::Parse(P({kIdentity, "a.txt", "d", "10", "hash"})));
  // FromFile sets both categories to 0, and 0 is a PayCategory that Parse refuses in the table
  // above.
  EXPECT_EQ(category.Format(), P({kIdentity, "a.txt", "d", "10", "hash", "0", "0"}));
}

TEST(NotesAndContractPayloads, Table) {
  RunPayloadCases<TDataNote>({
      {P({"hello", "#a", "1"}), P({"hello", "#a", "1"}), ""},
      // The flags are read before the note is checked.
      {P({"", "", "x"}), "", "wrong flags"},
      {P({"", "", "0"}), "", "wrong note length"},
  });
  // A separator inside the last value splits it, so "a" and "b" make seven values and the count
  // fails.
  RunPayloadCases<TDataContract>({
      {P({"name", "uri", "", "", "", ""}), "name\x01uri\x01\x01\x01\x01", ""},
      {P({"", "", "", "", "", ""}), "", "wrong name length"},
      {P({"name", "", "", "", "", ""}), "", "wrong uri length"},
      {P({"name", "uri", "", "", "",
          "a\x01"
          "b"}),
       "", "wrong params count"},
  });
  // OwnerID is read before the texts are checked, so "x" is reported although the name and uri are
  // empty too.
  RunPayloadCases<TDataContractOwner>({
      {P({"12", "name", "uri", "h"}), P({"12", "name", "uri", "h"}), ""},
      {P({"x", "", "", ""}), "", "wrong OwnerID"},
      {P({"12", "", "", ""}), "", "wrong name length"},
      {P({"12", "name", "", ""}), "", "wrong uri length"},
  });
  RunPayloadCases<TDataDoContract>({
      {P({"id", "x"}), P({"id", "x"}), ""},
      {P({"", "x"}), "", "wrong identity"},
  });
  // Params is appended as it stands, so its two values become the second and third of the whole
  // text.
  EXPECT_EQ((TDataDoContract{"id", P({"1", "2"})}.Format()), P({"id", "1", "2"}));
}

TEST(TDataPayment, Table) {
  // Each failing row keeps the values before the bad one readable. The empty currency in the last
  // rows goes unreported, as Amount and Commission fail instead.
  RunPayloadCases<TDataPayment>({
      {P({"1", "2", "3", "4", "QVX", "5.5", "0.01", "addr"}),
       P({"1", "2", "3", "4", "QVX", "5.5", "0.01", "addr"}), ""},
      {P({"x", "2", "3", "4", "", "", "", ""}), "", "wrong Contract"},
      {P({"1", "x", "3", "4", "", "", "", ""}), "", "wrong Payment"},
      {P({"1", "2", "x", "4", "", "", "", ""}), "", "wrong FromClientID"},
      {P({"1", "2", "3", "x", "", "", "", ""}), "", "wrong ToClientID"},
      {P({"1", "2", "3", "4", "", "x", "", ""}), "", "wrong Amount"},
      {P({"1", "2", "3", "4", "", "1", "x", ""}), "", "wrong Commission"},
  });
}
