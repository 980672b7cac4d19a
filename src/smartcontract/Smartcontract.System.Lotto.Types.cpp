/*
 * Converts, checks and compares sets of six lotto numbers. FromJson and FromBytes do not look at
 * range or repeats; that is left to DistinctIn, which the caller must ask for separately.
 */
#include "Smartcontract.System.Lotto.Types.h"

#include <algorithm>

#include "Lib.Types.h"
#include "Smartcontract.System.Json.h"

TLottoNumbers TLottoNumbers::FromJson(const nlohmann::json& array) {
  Require(array.is_array() && array.size() == 6, "wrong numbers");
  TLottoNumbers numbers;
  for (size_t i = 0; i < 6; ++i) numbers.Data[i] = uint8_t(JsonElementInt(array[i], "wrong numbers"));
  return numbers;
}

TLottoNumbers TLottoNumbers::FromBytes(const TBytes& bytes) {
  Require(bytes.size() == 6, "wrong number data");
  TLottoNumbers numbers;
  std::copy(bytes.begin(), bytes.end(), numbers.Data);
  return numbers;
}

nlohmann::json TLottoNumbers::ToJson() const {
  nlohmann::json array = nlohmann::json::array();
  for (uint8_t number : Data) array.push_back(number);
  return array;
}

std::string TLottoNumbers::ToString() const {
  std::string text = "[";
  for (size_t i = 0; i < 6; ++i) text += (i == 0 ? "" : ",") + std::to_string(Data[i]);
  return text + "]";
}

bool TLottoNumbers::Contains(uint8_t number) const {
  return std::ranges::find(Data, number) != std::end(Data);
}

bool TLottoNumbers::DistinctIn(uint8_t lo, uint8_t hi) const {
  // The search covers just the entries before i, so ending at Data + i means this number has not
  // come up yet.
  for (size_t i = 0; i < 6; ++i)
    if (Data[i] < lo || Data[i] > hi || std::find(Data, Data + i, Data[i]) != Data + i) return false;
  return true;
}

uint8_t operator*(const TLottoNumbers& first, const TLottoNumbers& second) {
  uint8_t count = 0;
  // A number counts at its first place in `first`: 7,7,7,8,9,10 against a draw holding 7 and 8
  // scores 2, not 4.
  for (size_t i = 0; i < 6; ++i)
    if (std::find(first.Data, first.Data + i, first.Data[i]) == first.Data + i &&
        second.Contains(first.Data[i]))
      ++count;
  return count;
}
