#pragma once
// Token symbols and their search.

#include <string>

// `symbol` with every "1", "0" and "5" read as the look-alike letter "I", "O"
// and "S"; every other character stays, so the length is kept and a normal form
// normalises to itself.
std::string NormalizeLookAlikeSymbol(const std::string& symbol);
