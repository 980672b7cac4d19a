/*
 * Checks the steps that turn an update manifest into a download: versions are ordered, the entry
 * under a package key is read, and the package address is reduced to a file name and an authority.
 * The tests are tables or single calls on literal text, share no state and can run in any order.
 * Most failures are compared by message through MessageOf, so a changed wording breaks them too.
 */
#include "Update.Manifest.h"

#include <gtest/gtest.h>

#include <string>

#include "ChainTestSupport.h"
#include "Lib.Exceptions.h"

namespace {

TEST(UpdateManifest, CompareVersions) {
  const struct {
    const char *A, *B;
    int Sign;
  } cases[] = {
      {"1.2", "1.2.7", -1},  // a missing part counts as 0
      {"1.2", "1.2.0", 0},  {"1.2.0.0", "1.2", 0}, {"1.10", "1.9", 1}, {"1.9", "1.10", -1},
      {"1.b", "1.a", 1},    {"1.B", "1.a", -1},    {"", "3.1", 0},     {"3.1", "", 0},
      {"2", "10", -1},      {"1.02", "1.2", 0},    {"1.2a", "1.2", 1}, {"1.99999999999999999999", "1.2", 1},
      {"1.-1", "1.0", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.A) + " vs " + c.B);
    const int result = CompareVersions(c.A, c.B);
    // Just the sign is compared: (result > 0) - (result < 0) turns 7 into 1 and -7 into -1, so
    // CompareVersions is free to return any magnitude.
    EXPECT_EQ((result > 0) - (result < 0), c.Sign);
  }
}

TEST(UpdateManifest, ReadsTheEntryOfThePackageKey) {
  const TUpdateManifestEntry entry = ReadUpdateManifest(
      R"({"other":{"path":"x"},"linux-desktop-x64":{"path":"https://h/p.zip","alt":"https://h/a.zip",
          "version":"1.3","timestamp":1765000000,"description":"Fixes","signature":"c2ln"}})",
      "linux-desktop-x64");
  // With both members present, alt wins over path.
  EXPECT_EQ(entry.PackageURL, "https://h/a.zip");
  EXPECT_EQ(entry.Version, "1.3");
  EXPECT_EQ(entry.Timestamp, 1765000000);
  EXPECT_EQ(entry.Description, "Fixes");
  EXPECT_EQ(entry.Signature, "c2ln");
  // Without alt the address falls back to path; description and signature are optional and read as
  // empty text.
  const TUpdateManifestEntry plain =
      ReadUpdateManifest(R"({"k":{"path":"https://h/p.zip","version":"1","timestamp":1}})", "k");
  EXPECT_EQ(plain.PackageURL, "https://h/p.zip");
  EXPECT_EQ(plain.Description, "");
  EXPECT_EQ(plain.Signature, "");
}

TEST(UpdateManifest, MissingMembersAreNamed) {
  const struct {
    const char *Body, *Message;
  } cases[] = {
      {R"({"other":{}})", "unknown package \"k\""},
      {R"({"k":[]})", "unknown package \"k\""},
      {R"([1])", "unknown package \"k\""},
      {R"({"k":{"version":"1","timestamp":1}})", "package path is not defined"},
      {R"({"k":{"path":7,"version":"1","timestamp":1}})", "package path is not defined"},
      {R"({"k":{"path":"p","timestamp":1}})", "unknown version"},
      {R"({"k":{"path":"p","version":1.5,"timestamp":1}})", "unknown version"},
      {R"({"k":{"path":"p","version":"1"}})", "unknown version date"},
      {R"({"k":{"path":"p","version":"1","timestamp":"2026"}})", "unknown version date"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MessageOf([&] { ReadUpdateManifest(c.Body, "k"); }), c.Message) << c.Body;
  // Text that is not JSON must fail as well, with whatever message comes out.
  EXPECT_NE(MessageOf([] { ReadUpdateManifest("{", "k"); }), "no exception");
}

TEST(UpdateManifest, PackageNamesArePlainFileNames) {
  EXPECT_EQ(PackageFileName("https://h/dl/zentalor-1.3.zip"), "zentalor-1.3.zip");
  EXPECT_EQ(PackageFileName("https://h:8443/dl/z.zip?token=1#x"), "z.zip");
  // The percent-encoded "%2e%2e" decodes to "..", so it is refused like the plain form; a user
  // name in the address is refused too.
  for (const char* url : {"https://h", "https://h/", "https://h/dl/", "https://h/..", "https://h/%2e%2e",
                          "https://user:pw@h/z.zip", "z.zip", "https://h/a\\b", "https://h/."})
    EXPECT_EQ(MessageOf([&] { PackageFileName(url); }), "invalid package address") << url;
  // The authority is lower-cased and keeps its port; it ends at the first '?' as at '/', so the
  // later slash in "?x=/" plays no part.
  EXPECT_EQ(UrlAuthority("https://Pkg.Example:8443/z.zip"), "pkg.example:8443");
  EXPECT_EQ(UrlAuthority("https://h?x=/"), "h");
}

}  // namespace
