/*
 * Tests the NFT web API over a fixture ledger, with a core that records commands and a signature
 * check that needs no keys. Reads go through Get, which turns a reply or a failure into JSON;
 * commands go through Post, which signs the data and returns the failure's text. An accepted
 * command shows as a line in Core.Calls, so a test can check both the refusal and that nothing
 * reached the core. Core.AccountID picks the marketplace the API answers for: kDealer at first,
 * kBuyer where a test needs an account without one.
 */
#include "WebApi.Nft.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "NftFixture.h"
#include "WebApi.Nft.AppDouble.h"
#include "WebApi.Nft.Reply.h"

namespace {

// The signature check stands in for the router's: a signature is "ok:" and the
// signed text; the key file is remembered.
struct TFakeSign {
  std::string KeyFile;
  void operator()(const std::string& text, const std::string& sign, const std::string& keyFile) {
    KeyFile = keyFile;
    // The comparison is exact, so for the text {"a":1} only ok:{"a":1} passes; other blanks or
    // another member order throw.
    if (sign != "ok:" + text) throw Exception("invalid sign");
  }
};

}  // namespace

class WebApiNft : public TNftFixture {
 protected:
  // The API gets a lambda that calls the Sign member rather than a copy of it, so a test can read
  // Sign.KeyFile after a command.
  WebApiNft() : Api(Db, Queries, Core, [this](auto&... args) { Sign(args...); }) {
    Core.AccountID = kDealer;
    Core.CacheFolder = Folder.Path();
  }

  // The reply of GET `tail`, parsed; the failure's message in "error".
  TJSON Get(const std::string& tail) {
    try {
      // The status is dropped here; a test that needs it or the raw bytes calls NftGet itself.
      const TNftGetReply reply = NftGet(Api, tail);
      return TJSON::parse(std::string(reply.Content.begin(), reply.Content.end()));
    } catch (const Exception& e) {
      return TJSON{{"error", e.what()}};
    }
  }
  // POST `tail` with `data` signed as sent, compact; "" when accepted, else the failure.
  std::string Post(const std::string& tail, const std::string& data, bool signed_ = true) {
    // The signature covers the rewritten text while the body carries `data` as given, so blanks
    // between members do not spoil it, but the digits and the member order count.
    const std::string text = RewriteJSON(data, TJSONForm::Signing);
    // Unsigned means that the "sign" member is absent, not empty.
    const std::string body = signed_ ? "{\"data\":" + data + ",\"sign\":" + JSONQuote("ok:" + text) + "}"
                                     : "{\"data\":" + data + "}";
    try {
      // An accepted command answers with an empty body.
      EXPECT_EQ(Api.DoMethod(tail, body), "");
    } catch (const Exception& e) {
      return e.what();
    }
    return "";
  }

  // Sign and Core stand before Api because members are built in this order and destroyed in
  // reverse, so both outlive the API that uses them.
  TFakeSign Sign;
  TNftAppCoreDouble Core;
  TWebApiNft Api;
};

TEST_F(WebApiNft, AnItemOnSaleIsDescribedWithItsMarketPart) {
  // The arguments come back below: 12.5 as the author's royalty, and the pair as coauthor account
  // 3 with 2.5.
  const int64_t item = ItemOnSale(12.5, 5, {{3, 2.5L}});
  const TJSON json = Get("list/" + std::to_string(item));
  ASSERT_FALSE(json.contains("error")) << json.dump();
  const auto nft = Db.NftChain()->Get(Db.NftItemsChain()->Get(item).Data.NftID);
  EXPECT_EQ(json["id"], item);
  EXPECT_EQ(json["name"], "Art");
  EXPECT_EQ(json["is_collection"], false);
  // A single item, too, names the NFT it was forged from as its collection.
  EXPECT_EQ(json["collection_id"], nft.ID);
  EXPECT_EQ(json["contract_address"], nft.GetHash().ToString());
  EXPECT_EQ(json["data_file"]["name"], "art.png");
  EXPECT_EQ(json["data_file"]["extension"], "png");
  EXPECT_EQ(json["data_file"]["size"], 1024);
  EXPECT_EQ(json["promo_file"], nullptr);
  EXPECT_EQ(json["author_royalty"], 12.5);
  EXPECT_EQ(json["author"], kAuthor);
  EXPECT_EQ(json["author_email"], "user2@example.com");
  ASSERT_EQ(json["coauthors"].size(), 1u);
  EXPECT_EQ(json["coauthors"][0]["account"], 3);
  EXPECT_EQ(json["coauthors"][0]["royalty"], 2.5);
  EXPECT_EQ(json["owner"], kSeller);
  EXPECT_EQ(json["state"], "sale");
  EXPECT_EQ(json["market"], kDealer);
  // The fixture's sale runs under bid number 7, which the bid and payment tests below rely on as
  // well.
  EXPECT_EQ(json["bid_number"], 7);
  EXPECT_EQ(json["auction_period"], "7d");
  EXPECT_EQ(json["create_time"], nft.TimeEvent.ToString());
}

TEST_F(WebApiNft, TheListHoldsOnlyAvailableItems) {
  ForgeNft(1);
  // The item just forged is the newest, so its id is the chain's count less one.
  const int64_t available = Db.NftItemsChain()->Count() - 1;
  ASSERT_EQ(SetCondition(kAuthor, available, TNftCondition::CONDITION_CODE_AVAILABLE), "");
  // This item gives the list something to leave out; it belongs to kSeller, so that owner's list
  // must come back empty.
  const int64_t onSale = ItemOnSale(10, 5);

  // Items counts only where Error is empty. An address nobody has is a failure, while a known
  // owner without available items gets an empty list.
  struct TCase {
    std::string Tail;
    std::vector<int64_t> Items;
    std::string Error;
  } cases[] = {
      {"list/", {available}, ""},
      {"list/?owner=" + std::to_string(kAuthor), {available}, ""},
      {"list/?owner=" + std::to_string(kSeller), {}, ""},
      {"list/?owner=UnknownAddressOfNoAccount0000000", {}, "unknown address"},
      {"list/0", {}, "item not defined"},
      {"list/999", {}, "item not defined"},
  };
  for (const TCase& c : cases) {
    const TJSON json = Get(c.Tail);
    if (!c.Error.empty()) {
      EXPECT_EQ(json.value("error", ""), c.Error) << c.Tail;
      continue;
    }
    std::vector<int64_t> items;
    for (const TJSON& entry : json["nft"]) {
      items.push_back(entry["id"]);
      // List entries carry no market part; only the view of a single item shows its state.
      EXPECT_FALSE(entry.contains("state"));
    }
    EXPECT_EQ(items, c.Items) << c.Tail;
  }
  // The item missing from the lists can still be read by its id.
  EXPECT_EQ(Get("list/" + std::to_string(onSale))["state"], "sale");
}

TEST_F(WebApiNft, BidsAndTheirFeedFollowTheMarketplacesOwnBids) {
  const int64_t item = ItemOnSale(10, 5);
  const TJSON one = Get("bids/7");
  // Comparing the whole object also catches a member that should not be there.
  EXPECT_EQ(one, TJSON::parse(R"({"number":7,"item_id":)" + std::to_string(item) + R"(,"state":"sale"})"));
  EXPECT_EQ(Get("bids/8").value("error", ""), "bid not found");
  EXPECT_EQ(Get("bids/")["bids"].size(), 1u);

  const TJSON feed = Get("bids/changes/");
  std::vector<std::string> states;
  for (const TJSON& change : feed["changes"]) states.push_back(change["state"]);
  // One sale leaves three changes, listed in the order they happened.
  EXPECT_EQ(states, (std::vector<std::string>{"request", "approved", "sale"}));
  // The index is the cursor for the next poll and counts the whole conditions chain, not the
  // changes listed.
  const int64_t count = feed["index"];
  EXPECT_EQ(count, Db.NftConditionsChain()->Count());

  // Polling again from the returned index yields no changes and the same index, since nothing was
  // added in between.
  const TJSON again = Get("bids/changes/?index=" + std::to_string(count));
  EXPECT_EQ(again["changes"], TJSON::array());
  EXPECT_EQ(again["index"], count);

  Core.AccountID = kBuyer;  // another marketplace sees none of them
  EXPECT_EQ(Get("bids/changes/")["changes"], TJSON::array());
}

TEST_F(WebApiNft, ASaleShowsInTheInvoiceAndTransferFeedsAndTheStatistics) {
  const int64_t item = ItemOnSale(10, 5);
  ASSERT_EQ(Buy(kDealer, item, kBuyer, 0, 110), "");
  // Pay takes the result of the Buy just made, so no other call may come between the two.
  ASSERT_EQ(Pay(kBuyer, LastResult()), "");

  const TJSON invoices = Get("payments/changes/");
  // One invoice gives two entries: one when it is made, one when it is paid. Both carry the same
  // buyer, amount and bid.
  ASSERT_EQ(invoices["changes"].size(), 2u) << invoices.dump();
  EXPECT_EQ(invoices["changes"][0]["status"], "unpaid");
  EXPECT_EQ(invoices["changes"][1]["status"], "paid");
  for (const TJSON& change : invoices["changes"]) {
    EXPECT_EQ(change["type"], "buy");
    EXPECT_EQ(change["buyer"], kBuyer);
    EXPECT_EQ(change["amount"], 110);
    EXPECT_EQ(change["currency"], "NUBX");
    EXPECT_EQ(change["bid_number"], 7);
  }

  const TJSON transfers = Get("transfers/changes/");
  // Keyed by purpose, so the order of the transfers does not matter; if a purpose came twice, the
  // last account would stay.
  std::map<std::string, int64_t> receivers;
  for (const TJSON& change : transfers["changes"]) receivers[change["purpose"]] = change["account"];
  EXPECT_EQ(receivers["owner"], kSeller);
  EXPECT_EQ(receivers["author"], kAuthor);
  EXPECT_EQ(receivers["blockchain"], kPlatform);
  EXPECT_EQ(receivers["marketplace"], kDealer);
  // This cursor counts blocks of the payments chain, not the transfers listed.
  EXPECT_EQ(transfers["index"], Db.PaymentsChain()->Count());

  const TJSON info = Get("info");
  EXPECT_EQ(info["singletoken_count"], 1);
  EXPECT_EQ(info["sold_count"], 1);
  EXPECT_EQ(info["approved_count"], 1);
  ASSERT_EQ(info["pays"].size(), 1u);
  EXPECT_EQ(info["pays"][0]["nft"][0]["id"], item);
  EXPECT_EQ(info["pays"][0]["nft"][0]["pay_total"], 110);
  // A start date after the sale leaves it out of the statistics.
  EXPECT_EQ(Get("info?start_date=2037-01-01T00:00:00Z")["sold_count"], 0);

  Core.AccountID = kBuyer;  // owns no marketplace
  // The bids feed is merely empty for such an account, but the payments feed refuses it.
  EXPECT_EQ(Get("payments/changes/").value("error", ""), "market contract not found");
}

TEST_F(WebApiNft, AnInvoicesTypeFollowsTheConditionItLinksTo) {
  // Three invoices in the order the feed must list them: item 0 gives "confirm", a payment naming
  // an item gives "pay", and one made by Buy gives "buy".
  ASSERT_EQ(CreatePayment(kDealer, 0, kBuyer, 5), "");
  const int64_t item = ItemOnSale(10, 5);
  ASSERT_EQ(CreatePayment(kDealer, item, kBuyer, 110), "");
  ASSERT_EQ(Buy(kDealer, item, kBuyer, 0, 110), "");
  const TJSON feed = Get("payments/changes/");
  std::vector<std::string> types;
  for (const TJSON& change : feed["changes"]) types.push_back(change["type"]);
  EXPECT_EQ(types, (std::vector<std::string>{"confirm", "pay", "buy"}));
}

TEST_F(WebApiNft, AFileIsServedOnlyFromAWholeCachedCopy) {
  const std::string content = "the work itself";
  const TBytes bytes(content.begin(), content.end());
  // The ledger keeps the size and hash of `content`, so each case below can spoil one of them at a
  // time.
  const int64_t file =
      AddFile(kAuthor, "art.PNG", int64_t(bytes.size()), {}, TFileHash::Create(bytes).ToString());
  // Forging is what makes this an NFT file; notes.txt is never forged and is refused further down.
  ASSERT_EQ(Nft(kAuthor, "Forge", ForgeData(file, 1).Format()), "");
  const int64_t plainFile = AddFile(kAuthor, "notes.txt", 10, {});
  const std::string tail = "file/" + std::to_string(file);

  // The content has 15 bytes. The copy with "!" has 16 and fails on size; the one in capitals also
  // has 15, so only its hash gives it away.
  struct TCase {
    const char* Name;
    std::string Cached;  // "-": no cached copy
    bool Downloading;
    int32_t Status;
    bool Fetched;
  } cases[] = {
      {"whole copy", content, false, 200, false},
      {"no copy", "-", false, 202, true},
      {"wrong size", content + "!", false, 202, true},
      {"same size, other content", "THE WORK ITSELF", false, 202, true},
      {"being fetched", "-", true, 202, false},
  };
  for (const TCase& c : cases) {
    const std::string cacheName = Core.GetCacheFileName(file);
    // Without this, the whole copy of the first case would still be there for the second.
    std::remove(cacheName.c_str());
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the request reads them.
    if (c.Cached != "-") std::ofstream(cacheName, std::ios::binary) << c.Cached;
    Core.Downloading = c.Downloading ? std::set<int64_t>{file} : std::set<int64_t>{};
    Core.Calls.clear();
    const TNftGetReply reply = NftGet(Api, tail);
    EXPECT_EQ(reply.Status, c.Status) << c.Name;
    if (c.Status == 200) {
      EXPECT_EQ(reply.Content, bytes) << c.Name;
      // The file is named art.PNG, so the type must not depend on the case of the extension.
      EXPECT_EQ(reply.ContentType, "image/png") << c.Name;
    }
    // A fetch is asked for with an empty password, recorded as ''. While one is under way, the 202
    // comes without a second request.
    EXPECT_EQ(Core.Calls, c.Fetched
                              ? std::vector<std::string>{"DownloadCacheFile " + std::to_string(file) + " ''"}
                              : std::vector<std::string>{})
        << c.Name;
  }
  EXPECT_EQ(Get("file/x").value("error", ""), "invalid file id");
  EXPECT_EQ(Get("file/999").value("error", ""), "file not found");
  EXPECT_EQ(Get("file/" + std::to_string(plainFile)).value("error", ""), "file is not nft");
  EXPECT_EQ(Get("nothing").value("error", ""), "unknown request 'nothing'");
}

TEST_F(WebApiNft, SignedCommandsReachTheCoreWithTheirParameters) {
  // Each row fills either Call, the line the core records, or Error. Among the rules covered:
  // "addressto" is used when "accountto" is 0; "confirm" does without item, currency and amount,
  // giving 0, NUBX and 0, while "pay" insists on its item; and payment 4294967296 is 2^32, too
  // large for 32 bits.
  struct TCase {
    std::string Tail, Data, Call, Error;
  } cases[] = {
      {"setwebhook/", R"({"url":"https://market.example/hook"})", "SetNftWebhook https://market.example/hook",
       ""},
      {"bid",
       R"({"item_id":5,"number":7,"currency":"NUBX","price_min":100.5,"market_bonus":5,"auction_period":"7d"})",
       "NftAddBid 5 7 NUBX 100.5 5 7d ''", ""},
      // Numbers are signed with the text they were sent with.
      {"bid",
       R"({"item_id":5,"number":9,"currency":"NUBX","price_min":12.50,"market_bonus":1.0,"auction_period":"7d"})",
       "NftAddBid 5 9 NUBX 12.5 1 7d ''", ""},
      {"bids/new",
       R"({"item_id":5,"number":8,"currency":"NUBX","price_min":1,"market_bonus":0,"ref":"r","auction_period":"1d"})",
       "NftAddBid 5 8 NUBX 1 0 1d r", ""},
      {"action/", R"({"item_id":5,"action":"sale"})", "NftSale 5", ""},
      {"action/", R"({"item_id":5,"action":"cancel"})", "NftCancel 5", ""},
      {"action/", R"({"item_id":5,"action":"burn"})", "", "unknown action 'burn'"},
      {"transfer/", R"({"item_id":5,"accountto":6})", "NftTransfer 5 6", ""},
      {"transfer/", R"({"item_id":5,"accountto":0,"addressto":"Qx1"})", "NftTransfer 5 Qx1", ""},
      {"transfer/", R"({"item_id":5})", "", "unknown accountto"},
      {"payments/new/",
       R"({"payment":12,"item_id":5,"accountto":5,"currency":"NUBX","amount":110,"account_owner":6})",
       "NftBuy 12 5 '' 5 '' 6 NUBX 110", ""},
      {"payments/buy/", R"({"payment":12,"item_id":5,"addressto":"Qx5","currency":"NUBX","amount":1.25})",
       "NftBuy 12 5 Qx5 0 '' 0 NUBX 1.25", ""},
      {"payments/pay/", R"({"payment":13,"item_id":5,"accountto":5,"currency":"QVX","amount":3})",
       "NftAddPayment 13 5 '' 5 QVX 3", ""},
      {"payments/confirm/", R"({"payment":14,"accountto":5})", "NftAddPayment 14 0 '' 5 NUBX 0", ""},
      {"payments/pay/", R"({"payment":4294967296,"item_id":5,"currency":"QVX","amount":3})", "",
       "member 'payment' is not a 32-bit integer"},
      {"payments/pay/", R"({"payment":1,"currency":"QVX","amount":3})", "", "member 'item_id' not found"},
      {"burn/", R"({"item_id":5})", "", "unknown method 'burn/'"},
  };
  for (const TCase& c : cases) {
    // The core keeps adding to Calls, so each row starts from an empty list.
    Core.Calls.clear();
    EXPECT_EQ(Post(c.Tail, c.Data), c.Error) << c.Tail << " " << c.Data;
    // A refused command must leave no call behind, not just return an error.
    EXPECT_EQ(Core.Calls, c.Call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Call})
        << c.Tail << " " << c.Data;
  }
  // The key file is the default one, as no network settings were applied here.
  EXPECT_EQ(Sign.KeyFile, "market.pub");
}

TEST_F(WebApiNft, ATransferNeedsTheAccountsMarketplace) {
  Core.AccountID = kBuyer;
  // The same command passes under kDealer in the table above, so the account alone causes the
  // refusal.
  EXPECT_EQ(Post("transfer/", R"({"item_id":5,"accountto":6})"), "market contract not found");
  EXPECT_EQ(Core.Calls, std::vector<std::string>{});
}

TEST_F(WebApiNft, TheSignatureIsRequiredUnlessTheNetworkTurnsItOff) {
  const std::string data = R"({"item_id":5,"action":"sale"})";
  EXPECT_EQ(Post("action/", data, false), "member 'sign' not found");
  // The blank after the comma is not part of the signed text, so this passes.
  EXPECT_EQ(Post("action/", R"({"item_id":5, "action":"sale"})", true), "");
  // Another member order is another text: the signature no longer fits.
  const std::string reordered =
      R"({"data":{"action":"sale","item_id":5},"sign":"ok:{\"item_id\":5,\"action\":\"sale\"}"})";
  // The body is written by hand because Post would sign the new order correctly.
  EXPECT_THROW(Api.DoMethod("action/", reordered), Exception);
  EXPECT_THROW(Api.DoMethod("action/", "not json"), EConvertError);
  // Of the four commands so far only the one with the extra blank got through.
  EXPECT_EQ(Core.Calls, std::vector<std::string>{"NftSale 5"});

  // The "marketplace" settings of the network replace both the sign rule and the key file.
  Api.DoSwitchNetwork("testnet",
                      TJSON::parse(R"({"marketplace":{"sign_require":false,"key_file":"m.pub"}})"));
  EXPECT_FALSE(Api.SignRequire);
  EXPECT_EQ(Api.KeyFile, "m.pub");
  EXPECT_EQ(Post("action/", data, false), "");

  // Settings without a "marketplace" part bring the defaults back instead of keeping those of the
  // network before.
  Api.DoSwitchNetwork("testnet", nlohmann::json());
  EXPECT_TRUE(Api.SignRequire);
  EXPECT_EQ(Api.KeyFile, "market.pub");
  EXPECT_EQ(Post("action/", data, false), "member 'sign' not found");
}

TEST_F(WebApiNft, ACommandTheCoreRefusesIsAnError) {
  // The core throws this text after recording the command; the API lets it pass, so the caller
  // sees it unchanged.
  Core.Failure = "must logged in";
  EXPECT_EQ(Post("action/", R"({"item_id":5,"action":"sale"})"), "must logged in");
}
