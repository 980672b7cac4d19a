/*
 * Checks how a result or condition becomes an exception, and how Defer cleans up at the end of a
 * scope. Require raises ERequireException when its condition is false, Panic raises
 * EPanicException when its condition is true, and RunGuarded turns exceptions from its function
 * into EPanicException with a code of the caller's choice. The tests compare message and code,
 * since both must survive the conversion or be replaced in a known way.
 */
#include "Lib.Types.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <nlohmann/json.hpp>
#include <system_error>

TEST(TBoolean, CreateKeepsMessageOnlyWhenInvalid) {
  // An invalid result with no message gets "unknown error", so a failure has a text to show.
  const TBoolean invalid = TBoolean::Create(false, "", 5);
  EXPECT_FALSE(invalid.Valid);
  EXPECT_EQ(invalid.ErrorMessage, "unknown error");
  EXPECT_EQ(invalid.ErrorCode, 5);
  EXPECT_TRUE(!invalid);
  EXPECT_FALSE(bool(invalid));

  // A valid result drops the message and code it was given, so callers can pass both without
  // testing the condition first.
  const TBoolean valid = TBoolean::Create(true, "forbidden symbol X", 5);
  EXPECT_TRUE(valid.Valid);
  EXPECT_EQ(valid.ErrorMessage, "");
  EXPECT_EQ(valid.ErrorCode, 0);
  EXPECT_FALSE(!valid);
}

TEST(Guards, RequireRaisesMessageAndCode) {
  EXPECT_NO_THROW(Require(true, "wrong amount", 3));
  try {
    Require(false, "wrong amount", 3);
    FAIL();
  } catch (const ERequireException& e) {
    EXPECT_EQ(e.Message(), "wrong amount");
    EXPECT_EQ(e.Code(), 3);
  }
  try {
    // The values fill the format in order, "ABC" for %s and 7 for %d; the last argument is the
    // code.
    Require(false, "token %s wrong %d", {"ABC", 7}, 1);
    FAIL();
  } catch (const ERequireException& e) {
    EXPECT_EQ(e.Message(), "token ABC wrong 7");
    EXPECT_EQ(e.Code(), 1);
  }
  EXPECT_NO_THROW(Require(TBoolean::Create(true)));
  try {
    Require(TBoolean::Create(false, "bad", 9));
    FAIL();
  } catch (const ERequireException& e) {
    EXPECT_EQ(e.Message(), "bad");
    EXPECT_EQ(e.Code(), 9);
  }
}

TEST(Guards, PanicDefaultsToCorruptedChain) {
  EXPECT_NO_THROW(Panic(false, "x"));
  EXPECT_NO_THROW(Panic(false, "x", 4));
  try {
    Panic(true, "accounts wrong block index");
    FAIL();
  } catch (const EPanicException& e) {
    // No code was given, so the default 2 is used.
    EXPECT_EQ(e.Code(), 2);
    EXPECT_EQ(e.Message(), "accounts wrong block index");
  }
}

TEST(Guards, RunGuardedConvertsToPanicWithGivenCode) {
  try {
    RunGuarded([] { Require(false, "port busy", 7); }, 4);
    FAIL();
  } catch (const EPanicException& e) {
    EXPECT_EQ(e.Message(), "port busy");
    // The message is kept, but the guard's code 4 replaces the 7 that Require raised.
    EXPECT_EQ(e.Code(), 4);
  }
  EXPECT_NO_THROW(RunGuarded([] {}, 4));
  // Thrown objects that are not exceptions pass unchanged.
  EXPECT_THROW(RunGuarded([] { throw 5; }, 4), int);
}

TEST(Guards, RunGuardedConvertsStandardErrors) {
  const std::function<void()> failures[] = {
      [] { throw std::system_error(std::make_error_code(std::errc::address_in_use), "bind"); },
      [] { throw std::bad_alloc(); },
      [] { [[maybe_unused]] const auto size = std::filesystem::file_size("/nonexistent/zt"); },
      [] { [[maybe_unused]] const auto json = nlohmann::json::parse("{"); },
  };
  for (const auto& failure : failures) {
    // The failure first runs unguarded to learn its message, because the texts of library errors
    // differ between systems.
    std::string message;
    try {
      failure();
    } catch (const std::exception& e) {
      message = e.what();
    }
    try {
      RunGuarded(failure, kPanicServerStart);
      // ADD_FAILURE lets the loop go on to the other kinds of error, where FAIL would leave the
      // test.
      ADD_FAILURE() << message << " passed unconverted";
    } catch (const EPanicException& e) {
      EXPECT_EQ(e.Message(), message);
      EXPECT_EQ(e.Code(), kPanicServerStart);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << " passed unconverted";
    }
  }
}

TEST(Guards, RaiseErrorFormats) {
  try {
    RaiseError("%g is negative value", {-1.5L});
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "-1.5 is negative value");
    EXPECT_STREQ(e.ClassName(), "Exception");
  }
}

TEST(Defer, FreesObjectBeforeProcedureAndOnException) {
  struct TTracked {
    std::string* log;
    ~TTracked() { *log += "freed;"; }
  };
  std::string log;
  {
    // Locals are destroyed in reverse order: none holds nothing and logs nothing, then b frees its
    // object, then a runs its procedure.
    auto a = Defer([&] { log += "proc;"; });
    auto b = Defer(std::unique_ptr<TTracked>(new TTracked{&log}));
    auto none = Defer(std::unique_ptr<TTracked>());
  }
  EXPECT_EQ(log, "freed;proc;");

  log.clear();
  EXPECT_THROW(
      {
        auto d = Defer(std::unique_ptr<TTracked>(new TTracked{&log}));
        RaiseError("boom");
      },
      Exception);
  EXPECT_EQ(log, "freed;");
  // Freeing a null pointer must be harmless.
  FreeObject<TTracked>(nullptr);
}
