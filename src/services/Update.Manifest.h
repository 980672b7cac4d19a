#pragma once
// The update manifest: a JSON object with one entry per package key, and the
// package address an entry gives.

#include <cstdint>
#include <string>

struct TUpdateManifestEntry {
  std::string PackageURL;  // "alt" when present, else "path"
  std::string Version;
  int64_t Timestamp = 0;  // Unix seconds
  std::string Description;
  std::string Signature;  // Base64; empty when the entry has none
};

// The entry of `packageKey` in the manifest text. Raises "unknown package
// "<key>"", "package path is not defined", "unknown version" or "unknown
// version date" for a missing or mistyped member, and the parser's error for
// text that is not JSON.
TUpdateManifestEntry ReadUpdateManifest(const std::string& body, const std::string& packageKey);

// Negative, zero or positive as version `a` is lower, equal or higher than `b`:
// dotted parts compared in turn, as integers when both are, else as texts
// (ordinal, case-sensitive); a missing part counts as "0", and an empty
// version equals every version.
int CompareVersions(const std::string& a, const std::string& b);

// The last path segment of `url` as a plain file name; raises "invalid package
// address" for an address without one, or with user information, or a name
// that is not a plain file name.
std::string PackageFileName(const std::string& url);
// "host[:port]" of `url`, lower-cased; empty when it has none.
std::string UrlAuthority(const std::string& url);
