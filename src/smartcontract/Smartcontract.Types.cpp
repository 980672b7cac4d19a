/*
 * Raises the refusals contract dispatchers share: an invalid signature and an unknown method.
 */
#include "Smartcontract.Types.h"

#include "Lib.Types.h"

void TContract::RequireSigned() const { Require(ValidSigned, "invalid signature"); }

void TContract::RaiseUnknownCall(const std::string& method) {
  throw ERequireException("unknown call " + method, 0);
}
