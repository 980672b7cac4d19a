#pragma once
// What the chain tests share: a temporary folder for chain files, the faulty
// file layer, and the message of a call's exception.

#include <filesystem>
#include <string>

#include "Blockchain.ChainFile.h"
#include "FaultyFileIO.h"
#include "Lib.Exceptions.h"
#include "TempFolder.h"

// The message of the Exception `call` raises; "no exception" when it returns.
template <typename TCall>
std::string MessageOf(const TCall& call) {
  try {
    call();
  } catch (const Exception& e) {
    return e.what();
  }
  return "no exception";
}
