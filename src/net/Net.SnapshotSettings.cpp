/*
 * Reads the snapshot section of a JSON configuration into settings and builds the descriptor's
 * address from them.
 */
#include "Net.SnapshotSettings.h"

#include <nlohmann/json.hpp>

#include "Lib.Types.h"

namespace {

void ReadText(const nlohmann::json& section, const char* key, std::string& value) {
  const auto found = section.find(key);
  // A JSON null counts as a missing key, so the default stays.
  if (found == section.end() || found->is_null()) return;
  if (!found->is_string()) throw EConvertError(std::string("snapshot.") + key + " is not a text");
  value = found->get<std::string>();
}

}  // namespace

std::string TSnapshotSettings::DescriptorURL() const {
  if (Host.empty()) RaiseError("snapshot service not configured");
  return "https://" + Host + Path;
}

TSnapshotSettings ReadSnapshotSettings(const nlohmann::json* jsConfig) {
  TSnapshotSettings settings;
  if (jsConfig == nullptr || !jsConfig->is_object()) return settings;
  const auto section = jsConfig->find("snapshot");
  // A "snapshot" that is not an object is ignored, while a wrongly typed value inside it raises.
  if (section == jsConfig->end() || !section->is_object()) return settings;
  ReadText(*section, "host", settings.Host);
  ReadText(*section, "path", settings.Path);
  ReadText(*section, "ca_file", settings.CAFile);
  return settings;
}
