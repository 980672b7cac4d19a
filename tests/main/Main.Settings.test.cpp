// The process-wide settings file: what each key sets, and the clear error of
// every kind of bad file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Lib.Exceptions.h"
#include "Lib.UIText.h"
#include "Main.Factories.h"
#include "Main.Settings.h"
#include "Nft.Numbers.h"
#include "TempFolder.h"

namespace {

// Gives the parser's message for a text, or an empty string when the text is accepted. An expected
// message is never empty, so a bad text that slips through fails its comparison. Another kind of
// exception is not caught here and fails the whole test, so the error's type is checked along with
// its wording.
std::string ErrorOf(const std::string& text) {
  try {
    ParseProgramSettings(text);
  } catch (const EConvertError& e) {
    return e.what();
  }
  return "";
}

TEST(ProgramSettings, WithoutAFileNoServiceHasAHost) {
  TTempFolder temp("zt_main_settings");
  // The folder is new and nothing was written into it, so this reads a path with no file. That
  // must give the defaults and not throw, since a program without a settings file still has to
  // start.
  const TProgramSettings s = ReadProgramSettings(temp.File("settings.json"));
  EXPECT_EQ(s.Stock.TickerHost, "");
  EXPECT_EQ(s.Cloud.MainnetHost, "");
  EXPECT_EQ(s.Cloud.TestnetHost, "");
  EXPECT_TRUE(s.DEX.Hosts.empty());
  EXPECT_EQ(s.Update.ManifestURL, "");
  EXPECT_EQ(s.Import.WebAccount.BaseURL, "") << "not the built-in site";
  EXPECT_EQ(s.News.SiteURL, "");
  EXPECT_EQ(s.Wallets.BitcoinURL, "");
  EXPECT_EQ(s.WebhookCAFile, "");
  EXPECT_EQ(s.Chat.RelayHost, "");
  // The log bound and the three relay values below keep working defaults, unlike the hosts, which
  // stay empty until the file names them.
  EXPECT_EQ(s.LogTotalBytes, kDefaultLogTotalBytes);
  EXPECT_FALSE(s.Chat.RunRelay) << "the node runs no chat relay unless told";
  EXPECT_EQ(s.Chat.RelayPort, kChatPort);
  EXPECT_EQ(s.Chat.RelayMaxPerAddress, 10);
  EXPECT_EQ(s.NftMarketAddress, "");
}

TEST(ProgramSettings, EveryKeyReachesItsService) {
  TTempFolder temp("zt_main_settings");
  // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
  // closes the file before it is read below. Kept in a named variable, it could leave the text in
  // its buffer and the reader would see a short file.
  std::ofstream(temp.File("settings.json")) << R"({
    "stock": {"ticker_host": "ticker.example", "ca_file": "/ca/stock.pem"},
    "cloud": {"mainnet_host": "cloud.example", "testnet_host": "cloud-test.example"},
    "dex": {"hosts": {"mainnet": "dex.example", "testnet": "dex-test.example"}, "port": 20001},
    "update": {"manifest_url": "https://updates.example/manifest.json", "package_host": "files.example",
               "package_user": "u", "package_password": "p", "package_key": "linux-arm64",
               "publisher_key": "PEM", "ca_file": "/ca/update.pem"},
    "import": {"site": "https://web.example", "service_key": "k", "ca_file": "/ca/import.pem"},
    "news": {"site": "https://news.example", "ca_file": "/ca/news.pem"},
    "wallets": {"bitcoin_url": "https://btc.example", "litecoin_url": "https://ltc.example",
                "ethereum_url": "https://eth.example", "tron_url": "https://tron.example",
                "ethereum_api_key": "ek", "litecoin_access_key": "lk", "ca_file": "/ca/wallets.pem"},
    "webhooks": {"ca_file": "/ca/hooks.pem"},
    "nft": {"market_address": "https://market.example/nft"},
    "log": {"max_total_mb": 64},
    "explorers": {"bitcoin_tx": "https://x.example/btc/transaction/", "litecoin_tx": "https://l.example/tx/",
                  "ethereum_tx": "https://e.example/tx/", "tron_tx": "https://t.example/#/transaction/"},
    "chat": {"relay_host": "chat.example", "run_relay": true, "relay_address": "127.0.0.9", "relay_port": 48998,
             "relay_max_per_address": 3},
    "window": {"left": -40, "top": 1200}
  })";
  const TProgramSettings s = ReadProgramSettings(temp.File("settings.json"));
  // The first half of each pair is a reference into `s`, so the table reads the parsed fields
  // themselves and must not outlive `s`. The texts in the file all differ, even the six
  // certificate paths, so a key stored in another key's field shows up as a mismatch. A new text
  // key needs its own distinct value here.
  const std::pair<const std::string&, const char*> texts[] = {
      {s.Stock.TickerHost, "ticker.example"},
      {s.Stock.CAFile, "/ca/stock.pem"},
      {s.Cloud.MainnetHost, "cloud.example"},
      {s.Cloud.TestnetHost, "cloud-test.example"},
      {s.Update.ManifestURL, "https://updates.example/manifest.json"},
      {s.Update.PackageHost, "files.example"},
      {s.Update.PackageUser, "u"},
      {s.Update.PackagePassword, "p"},
      {s.Update.PackageKey, "linux-arm64"},
      {s.Update.PublisherKey, "PEM"},
      {s.Update.CAFile, "/ca/update.pem"},
      {s.Import.WebAccount.BaseURL, "https://web.example"},
      {s.Import.WebAccount.ServiceKey, "k"},
      {s.Import.CAFile, "/ca/import.pem"},
      {s.News.SiteURL, "https://news.example"},
      {s.News.CAFile, "/ca/news.pem"},
      {s.Wallets.BitcoinURL, "https://btc.example"},
      {s.Wallets.LitecoinURL, "https://ltc.example"},
      {s.Wallets.EthereumURL, "https://eth.example"},
      {s.Wallets.TronURL, "https://tron.example"},
      {s.Wallets.EthereumAPIKey, "ek"},
      {s.Wallets.LitecoinAccessKey, "lk"},
      {s.Wallets.CAFile, "/ca/wallets.pem"},
      {s.WebhookCAFile, "/ca/hooks.pem"},
      {s.Chat.RelayHost, "chat.example"},
      {s.Chat.RelayAddress, "127.0.0.9"},
      {s.NftMarketAddress, "https://market.example/nft"},
      {s.Explorers.BitcoinTx, "https://x.example/btc/transaction/"},
      {s.Explorers.LitecoinTx, "https://l.example/tx/"},
      {s.Explorers.EthereumTx, "https://e.example/tx/"},
      {s.Explorers.TronTx, "https://t.example/#/transaction/"},
  };
  for (const auto& [actual, expected] : texts) EXPECT_EQ(actual, expected);
  // Comparing the whole map also catches a network too many. The parentheses around the map are
  // needed: the preprocessor does not treat braces as grouping, so the commas inside would split
  // the macro's arguments.
  EXPECT_EQ(s.DEX.Hosts, (std::map<std::string, std::string>{{"mainnet", "dex.example"},
                                                             {"testnet", "dex-test.example"}}));
  EXPECT_EQ(s.DEX.Port, 20001);
  EXPECT_TRUE(s.Chat.RunRelay);
  EXPECT_EQ(s.Chat.RelayPort, 48998);
  EXPECT_EQ(s.Chat.RelayMaxPerAddress, 3);
  // The file gives MiB and the setting holds bytes: 64 << 20 is 67108864.
  EXPECT_EQ(s.LogTotalBytes, 64 << 20);
  // `Placed` is what tells a place read from the file from none given. Zero or a negative number
  // could not mark that, as -40 is a valid left edge.
  EXPECT_TRUE(s.Window.Placed);
  EXPECT_EQ(s.Window.Left, -40);
  EXPECT_EQ(s.Window.Top, 1200);
}

TEST(ProgramSettings, ABadFileIsRefusedWithTheKeyNamed) {
  // Each row is a text and the exact message it must give, so changing the wording of an error
  // means changing its row. Number ranges are tried just outside their ends, such as 0 and 65536
  // for a port or 0 and 101 for the relay's clients, and with a wrong type, such as "20000" in
  // quotes or 1.5 pixels.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "settings.json: not valid JSON"},
      {"{\"news\": {\"site\": \"x\"}", "settings.json: not valid JSON"},
      {"[]", "settings.json: not a JSON object"},
      {"{\"mail\": {}}", "settings.json: unknown section \"mail\""},
      {"{\"news\": \"https://news.example\"}", "settings.json: \"news\" must be an object"},
      {"{\"news\": {\"sit\": \"x\"}}", "settings.json: unknown key \"news.sit\""},
      {"{\"news\": {\"site\": 1}}", "settings.json: \"news.site\" must be a string"},
      {"{\"update\": {\"package_password\": null}}",
       "settings.json: \"update.package_password\" must be a string"},
      {"{\"dex\": {\"port\": 0}}", "settings.json: \"dex.port\" must be a port number (1 to 65535)"},
      {"{\"dex\": {\"port\": 65536}}", "settings.json: \"dex.port\" must be a port number (1 to 65535)"},
      {"{\"dex\": {\"port\": \"20000\"}}", "settings.json: \"dex.port\" must be a port number (1 to 65535)"},
      {"{\"dex\": {\"hosts\": [\"a\"]}}",
       "settings.json: \"dex.hosts\" must be an object of network names and hosts"},
      {"{\"dex\": {\"hosts\": {\"mainnet\": 5}}}", "settings.json: \"dex.hosts.mainnet\" must be a string"},
      {"{\"dex\": {\"server\": \"a\"}}", "settings.json: unknown key \"dex.server\""},
      {"{\"chat\": {\"run_relay\": \"yes\"}}", "settings.json: \"chat.run_relay\" must be true or false"},
      {"{\"chat\": {\"relay_port\": 0}}",
       "settings.json: \"chat.relay_port\" must be a port number (1 to 65535)"},
      {"{\"chat\": {\"relay_max_per_address\": 0}}",
       "settings.json: \"chat.relay_max_per_address\" must be a number of clients (1 to 100)"},
      {"{\"chat\": {\"relay_max_per_address\": 101}}",
       "settings.json: \"chat.relay_max_per_address\" must be a number of clients (1 to 100)"},
      {"{\"chat\": {\"relay_host\": 1}}", "settings.json: \"chat.relay_host\" must be a string"},
      {"{\"chat\": {\"relay\": true}}", "settings.json: unknown key \"chat.relay\""},
      {"{\"log\": {\"max_total_mb\": 0}}",
       "settings.json: \"log.max_total_mb\" must be a number of MiB (1 to 1073741824)"},
      {"{\"log\": {\"max_total_mb\": \"9\"}}",
       "settings.json: \"log.max_total_mb\" must be a number of MiB (1 to 1073741824)"},
      {"{\"log\": {\"max_parts\": 9}}", "settings.json: unknown key \"log.max_parts\""},
      {"{\"window\": {\"left\": 1.5}}",
       "settings.json: \"window.left\" must be a number of pixels (-1048576 to 1048576)"},
      {"{\"window\": {\"top\": \"10\"}}",
       "settings.json: \"window.top\" must be a number of pixels (-1048576 to 1048576)"},
      {"{\"window\": {\"top\": 1048577}}",
       "settings.json: \"window.top\" must be a number of pixels (-1048576 to 1048576)"},
      {"{\"window\": {\"width\": 400}}", "settings.json: unknown key \"window.width\""},
  };
  // EXPECT lets the remaining rows run after a failure, and the streamed text tells which row
  // failed.
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
}

// The program's services lead NFT links to the configured market site.
TEST(ProgramSettings, TheMarketAddressReachesTheNftLinks) {
  TProgramSettings settings;
  settings.NftMarketAddress = "https://market.example/nft";
  // Called for its side effect: the market address is kept process-wide, where NftMarketLink finds
  // it and joins the item's path to it with a slash.
  ProgramFactories(settings, {});
  EXPECT_EQ(NftMarketLink("item/5"), "https://market.example/nft/item/5");
  // Default settings bring back the built-in address. This also undoes the call above, so later
  // tests in the same process do not see the example site.
  ProgramFactories(TProgramSettings{}, {});
  EXPECT_EQ(GetNftMarketAddress(), std::string(kDefaultSiteAddress) + "/nft");
}

// The program writes the window's place into the file its user writes: the
// rest of it stays as it was, and the reader takes the place back.
TEST(ProgramSettings, TheWindowsPlaceIsWrittenBesideTheOtherSections) {
  TTempFolder temp("zt_main_settings");
  const std::string file = temp.File("settings.json");
  // No file exists yet, so the first save has to create one holding the window's place.
  SaveWindowPlace(file, 10, 20);
  TProgramSettings s = ReadProgramSettings(file);
  EXPECT_TRUE(s.Window.Placed);
  EXPECT_EQ(s.Window.Left, 10);
  EXPECT_EQ(s.Window.Top, 20);
  // The mask drops the set-id and sticky bits, and the rest must be exactly 0600. The same file
  // can hold a package password and service keys, so other users of the machine must not be able
  // to read it.
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // Opening the stream empties the old file first. The window section stands between the other two
  // on purpose: a writer that appended it would put it after "log", and one that sorted the names
  // would put "log" first.
  std::ofstream(file) << R"({"news": {"site": "https://news.example"}, "window": {"left": 1, "top": 2},
                             "log": {"max_total_mb": 64}})";
  SaveWindowPlace(file, -7, 300);
  s = ReadProgramSettings(file);
  EXPECT_EQ(s.News.SiteURL, "https://news.example");
  EXPECT_EQ(s.LogTotalBytes, 64 << 20);
  EXPECT_EQ(s.Window.Left, -7);
  EXPECT_EQ(s.Window.Top, 300);
  const std::string text = ReadFile(file);
  // A missing section cannot pass unseen: without "window" the find gives npos, the largest value,
  // and the next comparison fails.
  EXPECT_LT(text.find("news"), text.find("window")) << "the sections keep their order: " << text;
  EXPECT_LT(text.find("window"), text.find("log")) << text;

  // A file its user has spoilt since the start is not written over.
  const std::string spoilt = R"({"news": {"sit": "x"}})";
  // This is valid JSON with an unknown key, so a save that only checked the syntax would accept
  // it. Saving has to apply the reader's own rules before it writes.
  std::ofstream(file) << spoilt;
  EXPECT_THROW(SaveWindowPlace(file, 1, 1), EConvertError);
  // The text is unchanged to the byte, so the refused save neither emptied nor rewrote the file
  // and the user's mistake is still there to correct.
  EXPECT_EQ(ReadFile(file), spoilt);
}

TEST(ProgramSettings, AFileAboveItsBoundIsNotRead) {
  TTempFolder temp("zt_main_settings");
  // One byte over the bound is the smallest size that must be refused. Spaces alone are not valid
  // JSON either, but that would be a conversion error; expecting EReadError shows that the size
  // stopped it, not the parser.
  std::ofstream(temp.File("settings.json")) << std::string(kMaxSettingsFileSize + 1, ' ');
  EXPECT_THROW(ReadProgramSettings(temp.File("settings.json")), EReadError);
}

}  // namespace
