// The tail and body of a POST to the data API, with the signature check on or
// off: either the command raises an Exception, or it passes and sets the
// webhook once.
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "Blockchain.Core.h"
#include "FuzzSupport.h"
#include "Lib.Exceptions.h"
#include "Queries.Core.h"
#include "WebApi.Data.h"

namespace {

int GWebhooks = 0;

// A public-key file of a key made once for the process.
std::string KeyFile(const TFuzzFolder& folder) {
  const std::string fileName = folder.File("data.pub");
  EVP_PKEY* key = EVP_RSA_gen(1024);
  BIO* bio = BIO_new_file(fileName.c_str(), "w");
  if (key == nullptr || bio == nullptr || PEM_write_bio_PUBKEY(bio, key) != 1) std::abort();
  BIO_free(bio);
  EVP_PKEY_free(key);
  return fileName;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TFuzzFolder folder;
  static const std::string keyFile = KeyFile(folder);
  // The command reads no chain, so the database stays closed.
  static TBlockchain blockchain;
  static TQueriesCore queries(blockchain);
  static TWebApiData api(blockchain, queries, VerifyTextSign,
                         [](const std::string&, int64_t) { ++GWebhooks; });

  TFuzzInput input(data, size);
  const bool signRequire = (input.Byte() & 1) != 0;
  api.DoSwitchNetwork("fuzz", {{"data", {{"sign_require", signRequire}, {"key_file", keyFile}}}});
  const TBytes tail = input.Part();
  const TBytes body = input.Rest();
  const int before = GWebhooks;
  try {
    api.DoMethod(std::string(tail.begin(), tail.end()), std::string(body.begin(), body.end()));
    if (GWebhooks != before + 1) std::abort();
  } catch (const Exception&) {
    if (GWebhooks != before) std::abort();
  }
  return 0;
}
