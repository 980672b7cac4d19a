/*
 * Runs tables of cases against two checks on host text. One takes a host that may carry a port,
 * the address the connection reached and a list of names, and says whether the host is the
 * server's own; the other says whether a text may stand in such a list. The forms differ between
 * the two: a request's IPv6 address has to be in brackets, while the list takes it bare and
 * accepts no port.
 */
#include "Web.HostNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(HostNames, TakesOnlyTheServersOwnNames) {
  // The IPv6 entry is matched below by "[2001:db8:0:0::7]", so addresses have to be compared by
  // value; a comparison of the text would miss other spellings of the same address.
  const std::vector<std::string> listed = {"node.example", "192.0.2.7", "2001:db8::7"};
  struct TCase {
    const char* Host;
    const char* Local;  // the address the connection reached
    bool Own;
  };
  const TCase cases[] = {
      {"", "127.0.0.1", true},
      {" \t", "127.0.0.1", true},
      {"localhost", "192.0.2.5", true},
      {"LOCALHOST:8080", "192.0.2.5", true},
      {"127.0.0.1", "192.0.2.5", true},
      {"127.1.2.3:80", "192.0.2.5", true},
      {"[::1]", "192.0.2.5", true},
      {"[::1]:8080", "192.0.2.5", true},
      {"[::ffff:127.0.0.1]", "192.0.2.5", true},
      // The address reached, as a server on every address is reached by each.
      {"192.0.2.5", "192.0.2.5", true},
      {"192.0.2.5:8080", "192.0.2.5", true},
      {"192.0.2.5", "::ffff:192.0.2.5", true},
      {"[2001:db8::5]", "2001:db8::5", true},
      {"[2001:DB8:0::5]:1", "2001:db8::5", true},
      {"192.0.2.6", "192.0.2.5", false},
      {"0.0.0.0", "127.0.0.1", false},
      // Listed names and addresses, any port after them.
      {"node.example", "127.0.0.1", true},
      {"Node.Example:443", "127.0.0.1", true},
      {"192.0.2.7", "127.0.0.1", true},
      {"[2001:db8:0:0::7]", "127.0.0.1", true},
      // Names of others, however close to ours.
      {"evil.example", "127.0.0.1", false},
      {"node.example.evil.example", "127.0.0.1", false},
      {"xnode.example", "127.0.0.1", false},
      {"localhost.evil.example", "127.0.0.1", false},
      {"localhost.", "127.0.0.1", false},
      {"127.0.0.1.evil.example", "127.0.0.1", false},
      {"127.1", "127.0.0.1", false},
      {"2130706433", "127.0.0.1", false},
      // Ports and brackets out of form.
      {"localhost:", "127.0.0.1", false},
      {"localhost:x", "127.0.0.1", false},
      {"localhost:123456", "127.0.0.1", false},
      {"localhost:80:80", "127.0.0.1", false},
      {":80", "127.0.0.1", false},
      {"::1", "127.0.0.1", false},
      {"[::1", "127.0.0.1", false},
      {"[::1]x", "127.0.0.1", false},
      {"[127.0.0.1]", "127.0.0.1", false},
      {"[localhost]", "127.0.0.1", false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(IsOwnHost(c.Host, c.Local, listed), c.Own) << c.Host << " at " << c.Local;
}

TEST(HostNames, ListsNamesAndAddressesOnly) {
  // Lengths of 253 and 254 pin the limit at its edge. "2001:db8::7" passes while "a:80" fails, so
  // a colon is allowed as part of an address but not before a port.
  const std::pair<std::string, bool> cases[] = {
      {"node.example", true},
      {"a-b.c", true},
      {"192.0.2.7", true},
      {"2001:db8::7", true},
      {std::string(253, 'a'), true},
      {std::string(254, 'a'), false},
      {"", false},
      {"a b", false},
      {"a:80", false},
      {"a/b", false},
      {"[::1]", false},
      {"u@h", false},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(IsHostNameText(name), valid) << name;
}
