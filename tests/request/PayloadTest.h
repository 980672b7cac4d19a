#pragma once
// Table runner shared by the payload tests: each row is a parameter text and
// either the text the record formats back to or the message Parse raises.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lib.Types.h"
#include "Transaction.Utils.h"

// The values joined with U+0001.
inline std::string P(const std::vector<std::string>& values) { return JoinParams(values); }

struct TPayloadCase {
  std::string Params;
  std::string Formatted;  // what Format writes after Parse; empty when Parse must fail
  std::string Error;      // the message of the failure
};

template <typename TRecord>
std::string ParseError(const std::string& params) {
  try {
    TRecord::Parse(params);
  } catch (const ERequireException& e) {
    EXPECT_EQ(e.Code(), 0);
    return e.Message();
  }
  return "";
}

template <typename TRecord>
void RunPayloadCases(const std::vector<TPayloadCase>& cases) {
  for (const TPayloadCase& c : cases) {
    SCOPED_TRACE(c.Params);
    if (c.Error.empty()) {
      std::string formatted;
      if constexpr (requires(const TRecord& r) { r.Format(); }) {
        EXPECT_NO_THROW(formatted = TRecord::Parse(c.Params).Format());
        EXPECT_EQ(formatted, c.Formatted);
      } else {
        EXPECT_NO_THROW(TRecord::Parse(c.Params));
      }
    } else {
      EXPECT_EQ(ParseError<TRecord>(c.Params), c.Error);
    }
  }
}
