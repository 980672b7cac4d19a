#pragma once
// An application core that records the NFT commands the web API hands it, and
// refuses them with `Failure` when set; it answers the account and cache
// questions from its fields; Calls holds one line per command: its name and
// arguments, blank-separated.

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/AppCoreDouble.h"
#include "Lib.Exceptions.h"

class TNftAppCoreDouble : public TAppCoreDouble {
 public:
  int64_t AccountID = 0;
  std::string CacheFolder;
  std::set<int64_t> Downloading;
  std::string Failure;

  int64_t GetAccountID() override { return AccountID; }
  std::string GetCacheFileName(int64_t fileID) override { return CacheFolder + "/" + std::to_string(fileID); }
  bool IsDownloadingCache(int64_t fileID) override { return Downloading.count(fileID) != 0; }
  void DownloadCacheFile(int64_t fileID, const std::string& password) override {
    Record("DownloadCacheFile", fileID, password);
  }
  void SetNftWebhook(const std::string& url) override { Record("SetNftWebhook", url); }
  void NftSale(int64_t itemID) override { Record("NftSale", itemID); }
  void NftCancel(int64_t itemID) override { Record("NftCancel", itemID); }
  void NftTransfer(int64_t itemID, const std::string& receiver) override {
    Record("NftTransfer", itemID, receiver);
  }
  void NftAddBid(int64_t itemID, int64_t number, const std::string& currency, long double priceMin,
                 long double bonus, const std::string& auctionPeriod, const std::string& ref) override {
    Record("NftAddBid", itemID, number, currency, priceMin, bonus, auctionPeriod, ref);
  }
  void NftBuy(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
              const std::string& addressOwner, int64_t accountOwner, const std::string& currency,
              long double amount) override {
    Record("NftBuy", invoice, itemID, addressTo, accountTo, addressOwner, accountOwner, currency, amount);
  }
  void NftAddPayment(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
                     const std::string& currency, long double amount) override {
    Record("NftAddPayment", invoice, itemID, addressTo, accountTo, currency, amount);
  }

 private:
  // Empty texts show as "''" so that the line keeps its argument positions.
  template <typename... TArgs>
  void Record(const std::string& name, const TArgs&... args) {
    std::ostringstream line;
    line << name;
    ((line << ' ', Put(line, args)), ...);
    Calls.push_back(line.str());
    if (!Failure.empty()) throw Exception(Failure);
  }
  static void Put(std::ostringstream& line, const std::string& text) { line << (text.empty() ? "''" : text); }
  static void Put(std::ostringstream& line, long double value) { line << double(value); }
  template <typename T>
  static void Put(std::ostringstream& line, const T& value) {
    line << value;
  }
};
