/*
 * Converts the seven-byte pick between JSON, raw bytes and the six-number type of the Lotto. The
 * two readers check only the shape of their input; ranges and duplicates are left to IsValid,
 * which callers must ask for separately.
 */
#include "Smartcontract.System.ZorizOdur.Types.h"

#include <algorithm>
#include <cstring>

#include "Lib.Types.h"
#include "Smartcontract.System.Json.h"

TZorizOdurNumbers TZorizOdurNumbers::FromJson(const nlohmann::json& array) {
  Require(array.is_array() && array.size() == 7, "wrong win_numbers");
  TZorizOdurNumbers numbers{};
  for (size_t i = 0; i < 6; ++i) numbers.Data[i] = uint8_t(JsonElementInt(array[i], "wrong win_numbers"));
  Require(array[6].is_string() && !array[6].get<std::string>().empty(), "wrong win_numbers");
  numbers.Data[6] = uint8_t(array[6].get<std::string>()[0]);
  return numbers;
}

TZorizOdurNumbers TZorizOdurNumbers::FromBytes(const TBytes& bytes) {
  Require(bytes.size() == 7, "wrong number data");
  TZorizOdurNumbers numbers{};
  std::copy(bytes.begin(), bytes.end(), numbers.Data);
  return numbers;
}

nlohmann::json TZorizOdurNumbers::ToJson() const {
  nlohmann::json array = Numbers().ToJson();
  array.push_back(std::string(1, Letter()));
  return array;
}

TLottoNumbers TZorizOdurNumbers::Numbers() const {
  TLottoNumbers numbers;
  std::memcpy(numbers.Data, Data, 6);
  return numbers;
}

bool TZorizOdurNumbers::IsValid() const {
  // The test for 0 is needed because strchr also finds the terminating zero of the letter list,
  // which would let an empty letter pass.
  return Numbers().DistinctIn(1, 16) && Letter() != 0 && std::strchr(kZorizOdurLetters, Letter()) != nullptr;
}
