#pragma once
// Where the chain-snapshot service is and whom its HTTPS connections trust.

#include <string>

#include <nlohmann/json_fwd.hpp>

struct TSnapshotSettings {
  // "host" or "host:port" of the service; empty: no service configured.
  std::string Host;
  // The descriptor's path on the host.
  std::string Path = "/data.json";
  // A PEM file of the certificate authorities to trust instead of the system's.
  std::string CAFile;

  // "https://" Host Path; raises Exception "snapshot service not configured"
  // while Host is empty.
  std::string DescriptorURL() const;
};

// The settings under "snapshot" of a configuration ("host", "path", "ca_file");
// a missing key keeps its default and `jsConfig` may be null. A value that is not
// a text raises EConvertError.
TSnapshotSettings ReadSnapshotSettings(const nlohmann::json* jsConfig);
