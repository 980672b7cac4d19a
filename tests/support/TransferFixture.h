#pragma once
// A chain database whose accounts sign with a real key, for tests and
// benchmarks that send signed token transfers: accounts 1 to N register with
// one key, each holds a funded holding of the token "BEN" (no decimals), and
// Transfer signs a request that moves units between two of them.

#include <string>
#include <vector>

#include "Crypto.RSA.h"
#include "LedgerFixture.h"
#include "Transaction.Request.h"
#include "Transaction.Types.h"

class TTransferFixture : public TLedgerFixture {
 public:
  // `padding` more transfers of one unit around the ring are written straight
  // to the chains, each with its master entry: a longer history to catch up on.
  // The chain files use `io`, which must outlive the fixture.
  TTransferFixture(int accounts, TAmount funded, int padding = 0, TFileIO& io = TFileIO::Default())
      : TLedgerFixture(io), Accounts(accounts) {
    const TBytes publicKey = RSAPublicKeyOf(Key());
    const std::string keyText(publicKey.begin(), publicKey.end());
    for (int account = 1; account <= accounts; ++account)
      Register("user" + std::to_string(account) + "@example.com", "pw", "", keyText);
    const int64_t token = CreateToken(1, "BEN", "Bench", funded * TAmount(accounts), 0, 0);
    for (int account = 1; account <= accounts; ++account) {
      Holdings.push_back(NewHolding(account, token, ""));
      TLedgerFixture::Transfer(0, Holdings.back(), funded);
    }
    for (int p = 0; p < padding; ++p)
      TLedgerFixture::Transfer(Holdings[size_t(p % accounts)], Holdings[size_t((p + 1) % accounts)], 1);
  }

  // The key every account signs with; made once per program, as making one takes a while.
  static const TBytes& Key() {
    static const TBytes key = NewRSAKey();
    return key;
  }

  // The signed request of account `from` (1 .. N) moving `amount` units to account `to`.
  TRequestSign SignedTransfer(int from, int to, long double amount) const {
    TDataTokenTransfer data;
    data.FromTokenID = int32_t(Holdings[size_t(from - 1)]);
    data.ToTokenID = int32_t(Holdings[size_t(to - 1)]);
    data.ToClientID = to;
    data.Amount = amount;
    const TRequest request{from, "urk", TUnixTime::Now(), "Token", "Transfer", data.Format()};
    TRequestSign sign;
    sign.AccountID = from;
    sign.Request = request.ToBytes();
    sign.Sign = RSASignData(Key(), TBlockHash::Create(sign.Request).ToBytes());
    return sign;
  }
  // Request `r` of a series around the ring, each one different.
  TRequestSign RingTransfer(int r) const {
    return SignedTransfer(r % Accounts + 1, (r + 1) % Accounts + 1, 1 + r / Accounts);
  }
  // Batch `index` of `size` requests of that series: batches never share a request.
  std::vector<TRequestSign> RingBatch(int index, int size) const {
    std::vector<TRequestSign> batch;
    for (int r = 0; r < size; ++r) batch.push_back(RingTransfer(index * size + r));
    return batch;
  }

  const int Accounts;
  std::vector<int64_t> Holdings;
};
