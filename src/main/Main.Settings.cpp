/*
 * Turns the JSON settings file into TProgramSettings and writes the window's place back into it.
 * Parsing is strict: an unknown section, an unknown key or a value of the wrong type raises
 * EConvertError, so a misspelt key is reported instead of ignored. Plain text keys go through a
 * table of pointers into the settings object, while numbers, switches and the DEX hosts have code
 * of their own that runs before the table is asked. SaveWindowPlace reads an existing file with
 * the same checks before it replaces it.
 */
#include "Main.Settings.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "Lib.Exceptions.h"
#include "Lib.Folders.h"

namespace {

using TJson = nlohmann::json;

// Never returns, so callers use it as a guard and go on below it as if the value were good.
// ReadProgramSettings catches this exception type to add the file's path.
[[noreturn]] void Fail(const std::string& what) {
  throw EConvertError(std::string(kSettingsFileName) + ": " + what);
}

// For example, "chat" and "relay_port" give "chat.relay_port", with the double quotes as part of
// the result.
std::string KeyName(const std::string& section, const std::string& key) {
  return "\"" + section + "." + key + "\"";
}

std::string Text(const TJson& value, const std::string& section, const std::string& key) {
  if (!value.is_string()) Fail(KeyName(section, key) + " must be a string");
  return value.get<std::string>();
}

// The type is tested first, so "80" in quotes and 80.0 are both refused. The range is tested on 64
// bits before the cast: 65536 would otherwise become port 0.
uint16_t PortOf(const TJson& value, const std::string& section, const std::string& key) {
  if (!value.is_number_integer() || value.get<int64_t>() < 1 || value.get<int64_t>() > 65535)
    Fail(KeyName(section, key) + " must be a port number (1 to 65535)");
  return uint16_t(value.get<int64_t>());
}

// Each section's text keys and where they go.
using TTextKeys = std::map<std::string, std::string*>;

// The result points into `s`, so `s` must stay where it is for as long as the map is used.
// Sections with an empty table are listed because their names must be known; their keys are read
// by separate code. A new text setting needs only a line here.
std::map<std::string, TTextKeys> TextKeys(TProgramSettings& s) {
  return {
      {"stock", {{"ticker_host", &s.Stock.TickerHost}, {"ca_file", &s.Stock.CAFile}}},
      {"cloud", {{"mainnet_host", &s.Cloud.MainnetHost}, {"testnet_host", &s.Cloud.TestnetHost}}},
      {"dex", {}},
      {"update",
       {{"manifest_url", &s.Update.ManifestURL},
        {"package_host", &s.Update.PackageHost},
        {"package_user", &s.Update.PackageUser},
        {"package_password", &s.Update.PackagePassword},
        {"package_key", &s.Update.PackageKey},
        {"publisher_key", &s.Update.PublisherKey},
        {"ca_file", &s.Update.CAFile}}},
      {"import",
       {{"site", &s.Import.WebAccount.BaseURL},
        {"service_key", &s.Import.WebAccount.ServiceKey},
        {"ca_file", &s.Import.CAFile}}},
      {"news", {{"site", &s.News.SiteURL}, {"ca_file", &s.News.CAFile}}},
      {"wallets",
       {{"bitcoin_url", &s.Wallets.BitcoinURL},
        {"litecoin_url", &s.Wallets.LitecoinURL},
        {"ethereum_url", &s.Wallets.EthereumURL},
        {"tron_url", &s.Wallets.TronURL},
        {"ethereum_api_key", &s.Wallets.EthereumAPIKey},
        {"litecoin_access_key", &s.Wallets.LitecoinAccessKey},
        {"ca_file", &s.Wallets.CAFile}}},
      {"webhooks", {{"ca_file", &s.WebhookCAFile}}},
      {"chat", {{"relay_host", &s.Chat.RelayHost}, {"relay_address", &s.Chat.RelayAddress}}},
      {"nft", {{"market_address", &s.NftMarketAddress}}},
      {"log", {}},
      {"window", {}},
      {"explorers",
       {{"bitcoin_tx", &s.Explorers.BitcoinTx},
        {"litecoin_tx", &s.Explorers.LitecoinTx},
        {"ethereum_tx", &s.Explorers.EthereumTx},
        {"tron_tx", &s.Explorers.TronTx}}},
  };
}

// The DEX servers per network and their port.
void ReadDEX(const std::string& key, const TJson& value, TDexClientSettings& dex) {
  // Returns nothing, unlike ReadChat: the section has no text keys in the table, so an unknown key
  // fails right here. A host of the wrong type is named with its network, as in
  // "dex.hosts.somenet".
  if (key == "port") {
    dex.Port = PortOf(value, "dex", key);
  } else if (key == "hosts") {
    if (!value.is_object()) Fail(KeyName("dex", key) + " must be an object of network names and hosts");
    for (const auto& [network, host] : value.items()) dex.Hosts[network] = Text(host, "dex.hosts", network);
  } else {
    Fail("unknown key " + KeyName("dex", key));
  }
}

// The chat's keys beyond its texts: whether the node runs the relay, its port
// and the share of its places one address may take.
bool ReadChat(const std::string& key, const TJson& value, TChatSettings& chat) {
  // False means only that the key is not one of these three. The caller then looks in the text
  // table, which finds "relay_host" and "relay_address" and refuses the rest. A known key with a
  // bad value raises instead.
  if (key == "relay_port") {
    chat.RelayPort = PortOf(value, "chat", key);
  } else if (key == "relay_max_per_address") {
    if (!value.is_number_integer() || value.get<int64_t>() < 1 || value.get<int64_t>() > kMaxChatClients)
      Fail(KeyName("chat", key) + " must be a number of clients (1 to " + std::to_string(kMaxChatClients) +
           ")");
    chat.RelayMaxPerAddress = int(value.get<int64_t>());
  } else if (key == "run_relay") {
    if (!value.is_boolean()) Fail(KeyName("chat", key) + " must be true or false");
    chat.RunRelay = value.get<bool>();
  } else {
    return false;
  }
  return true;
}

}  // namespace

TProgramSettings::TProgramSettings() {
  // The web account's site has a built-in default; here no host is the default.
  Import.WebAccount.BaseURL.clear();
}

TProgramSettings ParseProgramSettings(std::string_view text) {
  // With exceptions off, the parser marks bad input as discarded, so the failure is reported as an
  // EConvertError like the others.
  const TJson json = TJson::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) Fail("not valid JSON");
  if (!json.is_object()) Fail("not a JSON object");
  TProgramSettings settings;
  // Taken from the local object that is filled below; `settings` must not be moved or replaced
  // before the loop ends.
  const auto sections = TextKeys(settings);
  for (const auto& [name, body] : json.items()) {
    const auto section = sections.find(name);
    if (section == sections.end()) Fail("unknown section \"" + name + "\"");
    if (!body.is_object()) Fail("\"" + name + "\" must be an object");
    for (const auto& [key, value] : body.items()) {
      if (name == "dex") {
        ReadDEX(key, value, settings.DEX);
        continue;
      }
      if (name == "chat" && ReadChat(key, value, settings.Chat)) continue;
      // Either key alone marks the window as placed; the other coordinate then keeps its default.
      if (name == "window" && (key == "left" || key == "top")) {
        if (!value.is_number_integer() || value.get<int64_t>() < -kMaxWindowOffset ||
            value.get<int64_t>() > kMaxWindowOffset)
          Fail(KeyName(name, key) + " must be a number of pixels (-" + std::to_string(kMaxWindowOffset) +
               " to " + std::to_string(kMaxWindowOffset) + ")");
        (key == "left" ? settings.Window.Left : settings.Window.Top) = int(value.get<int64_t>());
        settings.Window.Placed = true;
        continue;
      }
      if (name == "log" && key == "max_total_mb") {
        constexpr int64_t kMaxMB = int64_t(1) << 30;
        // The shift binds tighter than the comparison, so the lower bound is the minimum in bytes
        // turned into MiB. The upper bound of 2^30 MiB is 2^50 bytes, which keeps the shift below
        // within 64 bits. A value of 64 is stored as 67108864.
        if (!value.is_number_integer() || value.get<int64_t>() < kMinLogTotalBytes >> 20 ||
            value.get<int64_t>() > kMaxMB)
          Fail(KeyName(name, key) + " must be a number of MiB (1 to " + std::to_string(kMaxMB) + ")");
        settings.LogTotalBytes = value.get<int64_t>() << 20;
        continue;
      }
      // Other keys of "window" and "log" also end up here and fail, since their tables are empty.
      const auto target = section->second.find(key);
      if (target == section->second.end()) Fail("unknown key " + KeyName(name, key));
      *target->second = Text(value, name, key);
    }
  }
  return settings;
}

TProgramSettings ReadProgramSettings(const std::string& fileName) {
  std::error_code ec;
  // A missing file is no error: the program then runs on the defaults.
  if (!std::filesystem::exists(fileName, ec)) return {};
  // The reader's own errors name the file; the parser's name the key, and the
  // file follows them.
  const TBytes bytes = ReadFileBytes(fileName, kMaxSettingsFileSize);
  try {
    return ParseProgramSettings(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const EConvertError& e) {
    throw EConvertError(e.Message() + "\n\n" + fileName);
  }
}

void SaveWindowPlace(const std::string& fileName, int left, int top) {
  // The ordered form keeps the sections and keys as the file has them; the plain form would sort
  // them by name at each save.
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  std::error_code ec;
  if (std::filesystem::exists(fileName, ec)) {
    // Checked as at start: a file changed meanwhile into one the program
    // would refuse is not overwritten.
    ReadProgramSettings(fileName);
    const TBytes bytes = ReadFileBytes(fileName, kMaxSettingsFileSize);
    json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
  } else {
    // A first start may end before anything else made the data folder.
    ForcePrivateDirectories(std::filesystem::path(fileName).parent_path().string());
  }
  // Replaces the whole "window" section, or adds it at the end; the other sections keep their
  // values.
  json["window"] = {{"left", left}, {"top", top}};
  const std::string text = json.dump(2) + "\n";
  // The file may hold keys and a password: its owner's alone.
  ReplaceFile(
      fileName, [&](TStream& out) { out.Write(text.data(), text.size()); }, /*ownerOnly=*/true);
}
