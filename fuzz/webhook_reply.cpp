// A webhook endpoint's reply: the status in the first byte, the body after it.
#include <string>

#include "Lib.Exceptions.h"
#include "Webhook.Post.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  THttpAnswer answer;
  answer.Status = data[0] < 128 ? 200 : data[0];
  answer.Body.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    CheckWebhookReply(answer);
  } catch (const Exception&) {
  }
  return 0;
}
