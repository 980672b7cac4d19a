#pragma once
// The colours the account and wallet screens share.

#include <cstdint>

constexpr uint32_t kAccent = 0xFF1167E7;
constexpr uint32_t kHeadline = 0xFF293340;
constexpr uint32_t kSecondary = 0xFF6B7F9D;
constexpr uint32_t kStroke = 0xFFDFE4EB;
constexpr uint32_t kWhite = 0xFFFFFFFF;
