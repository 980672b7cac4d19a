#include "Blockchain.Ico.h"

std::string NormalizeLookAlikeSymbol(const std::string& symbol) {
  std::string result = symbol;
  // ASCII bytes never occur inside a multi-byte UTF-8 sequence, so bytewise is safe.
  for (char& c : result) {
    if (c == '1') c = 'I';
    else if (c == '0') c = 'O';
    else if (c == '5') c = 'S';
  }
  return result;
}
