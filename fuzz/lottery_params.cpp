// The JSON parameters of the lottery and game calls and the ticket numbers in them.
#include <string>

#include "Lib.Exceptions.h"
#include "Smartcontract.System.DadorUzid.Types.h"
#include "Smartcontract.System.Json.h"
#include "Smartcontract.System.Lotto.Types.h"
#include "Smartcontract.System.ZorizOdur.Types.h"

// Each reader of a number list has its own try, so a list refused by one still reaches the next. A
// text that ParseJsonObject refuses ends in the outer catch with nothing else read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const nlohmann::json params = ParseJsonObject(std::string(reinterpret_cast<const char*>(data), size));
    for (const char* name : {"numbers", "win_numbers"}) {
      // params is const, and operator[] on a const nlohmann::json must not be given an absent key.
      if (!JsonHas(params, name)) continue;
      try {
        TLottoNumbers::FromJson(params[name]).DistinctIn(1, 49);
      } catch (const Exception&) {
      }
      try {
        TZorizOdurNumbers::FromJson(params[name]).IsValid();
      } catch (const Exception&) {
      }
      try {
        TDadorUzidNumbers::Ticket(JsonText(params, name));
      } catch (const Exception&) {
      }
    }
    JsonInt(params, "edition");
    JsonNumber(params, "amount");
  } catch (const Exception&) {
  }
  return 0;
}
