#pragma once
// Random identifier texts and the account address: a 32-character text that
// looks random and carries a 64-bit account ID (0 to 9999999999999999).

#include <cstdint>
#include <string>
#include <string_view>

#include "Lib.Random.h"

// The identifier alphabet: digits and ASCII letters without I, O, Q, Z and l,
// in ascending order (57 characters).
inline constexpr std::string_view kIdAlphabet = "0123456789ABCDEFGHJKLMNPRSTUVWXYabcdefghijkmnopqrstuvwxyz";
// The address alphabet, shared by every node: the identifier alphabet's
// characters, so that one set of readable characters serves every generated
// text. Only the first 56 are ever produced.
inline constexpr std::string_view kAddressAlphabet = kIdAlphabet;
static_assert(kIdAlphabet.size() == 57);

// The local time of day as a fraction of a day, to the millisecond.
double LocalTimeOfDay();
using TTimeOfDay = double (*)();

// The length of the random identity that names an upload, a storage, an NFT
// or a game.
constexpr int kIdentityLength = 32;

// `Length` random characters of the identifier alphabet; empty when `Length` <= 0.
// Every draw mixes the time of day into the generator's value.
std::string RandomIdString(int Length, TGeneralRandom& random = GeneralRandom(),
                           TTimeOfDay timeOfDay = LocalTimeOfDay);

// A new address of `AccountID` (a fresh random key each call): `Length` - 16
// key characters followed by the 16 scrambled decimal digits of the ID.
// Requires 0 <= AccountID <= 9999999999999999 and Length >= 32; only 32 decodes.
std::string EncodeAccountAddress(int64_t AccountID, int Length, TGeneralRandom& random = GeneralRandom(),
                                 TTimeOfDay timeOfDay = LocalTimeOfDay);

// The account ID written in `Address`, or 0 when it is not a 32-character
// address whose scrambled part decodes to decimal digits. Never raises.
int64_t DecodeAccountAddress(std::string_view Address);
