/*
 * Converts, checks and compares the fixed-length digit strings of tickets and draws.
 */
#include "Smartcontract.System.Lottery.Types.h"

#include "Lib.Types.h"
#include "Lib.Utils.h"

template <size_t N>
TDigitNumbers<N> TDigitNumbers<N>::FromString(const std::string& text) {
  // Data has no initializer of its own, so the braces are what zero the bytes.
  TDigitNumbers numbers{};
  StrToAnsiBuffer(text, numbers.Data, N);
  return numbers;
}

template <size_t N>
TDigitNumbers<N> TDigitNumbers<N>::Ticket(const std::string& text) {
  const TDigitNumbers numbers = FromString(text);
  // The length is checked on the text because FromString cuts it: eight digits would otherwise
  // pass as seven.
  Require(text.size() == N && numbers.IsDigits(), "wrong numbers");
  return numbers;
}

template <size_t N>
std::string TDigitNumbers<N>::ToString() const {
  return Data[0] == 0 ? std::string() : AnsiBufferToStr(Data, int32_t(N));
}

template <size_t N>
bool TDigitNumbers<N>::IsDigits() const {
  for (char c : Data)
    if (c < '0' || c > '9') return false;
  return true;
}

template <size_t N>
uint8_t TDigitNumbers<N>::MatchingPositions(const TDigitNumbers& other) const {
  uint8_t count = 0;
  for (size_t i = 0; i < N; ++i)
    if (Data[i] == other.Data[i]) ++count;
  return count;
}

// The template bodies exist only here, so another length needs a line here and an extern one in
// the header.
template struct TDigitNumbers<6>;
template struct TDigitNumbers<7>;
