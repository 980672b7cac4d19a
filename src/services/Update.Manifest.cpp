/*
 * Turns manifest text into one package entry, orders version strings and takes package addresses
 * apart. The functions share no state and work only on their arguments, so they can be called in
 * any order. Both address functions rest on one splitter, which cuts by position and does not
 * check scheme or host. Bad manifests and package addresses are raised as errors, while version
 * comparison and authority lookup answer with a plain value.
 */
#include "Update.Manifest.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include <nlohmann/json.hpp>

#include "Lib.Folders.h"
#include "Lib.JsonErrors.h"
#include "Lib.Types.h"

namespace {

std::vector<std::string> SplitVersion(const std::string& version) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = version.find('.', start);
    // For the last part `dot` is npos, and substr clamps the huge count to the end of the text.
    // "1.2." gives "1", "2" and an empty part.
    parts.push_back(version.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// The whole text must be one number: "2-beta", an empty part or a value beyond int64 gives false,
// which sends the caller to text comparison.
bool ReadInteger(const std::string& text, int64_t& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Scheme, authority and the rest of `url`; false when it has no "://".
bool SplitUrl(const std::string& url, std::string& authority, std::string& path) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const size_t start = scheme + 3;
  // Without a path, query or fragment, npos is cut to the size, leaving `path` empty.
  const size_t end = std::min(url.find_first_of("/?#", start), url.size());
  authority = url.substr(start, end - start);
  path = url.substr(end);
  path = path.substr(0, path.find_first_of("?#"));
  return true;
}

}  // namespace

TUpdateManifestEntry ReadUpdateManifest(const std::string& body, const std::string& packageKey) {
  nlohmann::json manifest;
  try {
    manifest = nlohmann::json::parse(body);
  } catch (const nlohmann::json::exception& e) {
    RaiseError("invalid update manifest: " + JsonErrorText(e));
  }
  // A manifest that is valid JSON but no object ends in the same error as a missing key.
  const auto entry = manifest.is_object() ? manifest.find(packageKey) : manifest.end();
  if (entry == manifest.end() || !entry->is_object()) RaiseError("unknown package \"" + packageKey + "\"");
  // The pointer leads into `manifest`, so it must not outlive it; a member that is no string
  // counts as absent.
  auto text = [&](const char* name) -> const nlohmann::json* {
    const auto found = entry->find(name);
    return found != entry->end() && found->is_string() ? &*found : nullptr;
  };
  TUpdateManifestEntry result;
  const nlohmann::json* path = text("path");
  if (path == nullptr) RaiseError("package path is not defined");
  // "path" is required even when "alt" replaces it.
  const nlohmann::json* alt = text("alt");
  result.PackageURL = (alt != nullptr ? alt : path)->get<std::string>();
  const nlohmann::json* version = text("version");
  if (version == nullptr) RaiseError("unknown version");
  result.Version = version->get<std::string>();
  const auto timestamp = entry->find("timestamp");
  if (timestamp == entry->end() || !timestamp->is_number_integer()) RaiseError("unknown version date");
  // A larger unsigned value would turn negative in the conversion, so it is capped.
  result.Timestamp = timestamp->is_number_unsigned() && timestamp->get<uint64_t>() > uint64_t(INT64_MAX)
                         ? INT64_MAX
                         : timestamp->get<int64_t>();
  if (const nlohmann::json* description = text("description"))
    result.Description = description->get<std::string>();
  if (const nlohmann::json* signature = text("signature")) result.Signature = signature->get<std::string>();
  return result;
}

int CompareVersions(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return 0;
  std::vector<std::string> partsA = SplitVersion(a), partsB = SplitVersion(b);
  const size_t count = std::max(partsA.size(), partsB.size());
  partsA.resize(count, "0");
  partsB.resize(count, "0");
  for (size_t i = 0; i < count; ++i) {
    int64_t x = 0, y = 0;
    // "1.10" is above "1.9" because 10 > 9, and "1.02" equals "1.2".
    if (ReadInteger(partsA[i], x) && ReadInteger(partsB[i], y)) {
      if (x != y) return x < y ? -1 : 1;
    } else if (const int order = partsA[i].compare(partsB[i]); order != 0) {
      return order < 0 ? -1 : 1;
    }
  }
  return 0;
}

std::string PackageFileName(const std::string& url) {
  std::string authority, path;
  if (!SplitUrl(url, authority, path) || authority.empty() || authority.find('@') != std::string::npos)
    RaiseError("invalid package address");
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  // Refusing "%" keeps encoded separators such as "%2F" out of the name.
  if (name.empty() || name.find_first_of("\\%") != std::string::npos ||
      TFolder::GetValidFileName(name) != name)
    RaiseError("invalid package address");
  return name;
}

std::string UrlAuthority(const std::string& url) {
  std::string authority, path;
  if (!SplitUrl(url, authority, path)) return {};
  // tolower needs a non-negative value, hence the unsigned char parameter.
  std::transform(authority.begin(), authority.end(), authority.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return authority;
}
