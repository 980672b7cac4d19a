#pragma once
// TRON addresses: the Base58Check text users see ("T" and 33 more characters)
// to the hexadecimal form TRON's APIs write in transaction details ("41" and
// the 20-byte account hash). Lengths and positions in messages count
// characters, not bytes.

#include <string>
#include <string_view>

#include "Lib.Exceptions.h"
#include "Lib.Stream.h"

ZT_DECLARE_EXCEPTION(EBase58Exception, Exception);

// The bytes of a Base58 text (Bitcoin's alphabet); each leading "1" is one
// leading zero byte. Raises EBase58Exception on a character outside the alphabet.
TBytes Base58Decode(std::string_view text);
// Base58Decode without the last four bytes, the check bytes, which are not verified.
TBytes Base58CheckDecode(std::string_view text);
// The 42 lower-case hexadecimal digits of a TRON address; raises
// EBase58Exception with the reason when it is not one.
std::string TronAddressToHex(std::string_view address);

// Converts the known addresses and raises EAssertionFailed on a mismatch; run
// once when the program starts.
void CheckTronBase58();
