#pragma once
// The process-wide settings of the remote services, read once at start from
// "settings.json" in the data folder. Every key is optional; a service whose
// host is not given has none and says so when it is used. Hosts, keys and the
// update credential are never logged.

#include <string>
#include <string_view>

#include "Chat.Relay.h"
#include "Cloud.Core.h"
#include "DEX.Client.h"
#include "ImportToken.Core.h"
#include "Lib.Log.h"
#include "News.Core.h"
#include "Stock.Core.h"
#include "Update.Core.h"
#include "Wallets.Client.h"

inline constexpr char kSettingsFileName[] = "settings.json";
// A settings file is a few lines written by hand.
inline constexpr int64_t kMaxSettingsFileSize = 1024 * 1024;

// The secret chat: the relay the screen's client uses, and the relay this node
// runs itself, which only a setting switches on.
struct TChatSettings {
  std::string RelayHost;
  bool RunRelay = false;
  std::string RelayAddress;  // empty: every address
  uint16_t RelayPort = kChatPort;
  // How many of the relay's places one remote address may take.
  int RelayMaxPerAddress = kMaxChatClientsPerAddress;
};

// The transaction pages of the other chains' block explorers, each followed
// by a hash; empty: that chain's transactions open nowhere.
struct TExplorerSettings {
  std::string BitcoinTx;
  std::string LitecoinTx;
  std::string EthereumTx;  // ETH and USDT
  std::string TronTx;      // TRX and TRON_USDT
};

// Where the program's window last was (its frame's top left, in the desktop's
// pixels); written by the program as it ends. Unset: the window manager
// places the window.
struct TWindowSettings {
  bool Placed = false;
  int Left = 0;
  int Top = 0;
};
// A window's place beyond this, on any side, is no desktop's.
inline constexpr int kMaxWindowOffset = 1 << 20;

struct TProgramSettings {
  TStockSettings Stock;
  TCloudSettings Cloud;
  TDexClientSettings DEX;
  TUpdateSettings Update;
  TImportTokenSettings Import;
  TNewsSettings News;
  TWalletSettings Wallets;
  std::string WebhookCAFile;
  TChatSettings Chat;
  // The NFT market site's base address; empty: the web site's address + "/nft".
  std::string NftMarketAddress;
  TExplorerSettings Explorers;
  // What the log folder may hold ("log": {"max_total_mb": N}).
  int64_t LogTotalBytes = kDefaultLogTotalBytes;
  TWindowSettings Window;

  // Nothing configured: no service has a host.
  TProgramSettings();
};

// The settings of the JSON text. Raises EConvertError naming the file and the
// key for text that is not a JSON object, an unknown section or key, a value
// of the wrong type, a port outside 1..65535, or a relay share per address
// outside 1..kMaxChatClients.
TProgramSettings ParseProgramSettings(std::string_view text);
// The settings of the file; nothing configured when it does not exist. A file
// that is not a regular file, larger than kMaxSettingsFileSize, unreadable or
// invalid raises, naming the file.
TProgramSettings ReadProgramSettings(const std::string& fileName);
// Writes the window's place into the file's "window" section, every other
// section kept as it stands; the file is replaced whole (ReplaceFile), its
// owner's alone, its folder made when missing. A file that is no longer valid
// settings is left as it is, and the failure raises.
void SaveWindowPlace(const std::string& fileName, int left, int top);
