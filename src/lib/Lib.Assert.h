#pragma once
// Assertions that stay in every build: a broken precondition of our own code
// raises EAssertionFailed with the message and the source position. Never used
// to check input from outside the process.

#include <source_location>
#include <string_view>

void Assert(bool condition, std::string_view message = "Assertion failure",
            std::source_location where = std::source_location::current());
