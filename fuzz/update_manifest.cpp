// The update manifest, and the version and package address its entry gives.
#include <string>

#include "Lib.Exceptions.h"
#include "Update.Manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  try {
    const TUpdateManifestEntry entry = ReadUpdateManifest(body, "linux-desktop-x64");
    CompareVersions(entry.Version, "1.2.7");
    UrlAuthority(entry.PackageURL);
    PackageFileName(entry.PackageURL);
  } catch (const Exception&) {
  }
  return 0;
}
