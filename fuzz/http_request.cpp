// A connection's bytes fed to the HTTP request parser in reads of sizes the input
// chooses: the first byte seeds the read sizes, the rest is the stream. Every
// completed request is merged, its Host checked and composed again, as the
// server does.
#include <cstdlib>

#include "FuzzSupport.h"
#include "Lib.HTTPContent.h"
#include "Web.HostNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput input(data, size);
  uint32_t seed = input.Byte() | 1u;
  const TBytes stream = input.Rest();
  Http::TRequest request;
  size_t fed = 0, bodies = 0;
  request.FOnComplete = [&](Http::TContent& message) {
    auto& done = static_cast<Http::TRequest&>(message);
    bodies += done.Content.size();
    // A body never holds more than was fed, and a refused one holds nothing.
    if (bodies > fed || (done.Refusal() != 0 && !done.Content.empty())) std::abort();
    // A head that was read holds a CR or an LF only as a line end.
    const std::string& head = done.Composes();
    for (size_t i = 0; done.Refusal() == 0 && i < head.size(); ++i)
      if ((head[i] == '\r' && (i + 1 == head.size() || head[i + 1] != '\n')) ||
          (head[i] == '\n' && (i == 0 || head[i - 1] != '\r')))
        std::abort();
    done.Merge();
    // The server's check of the Host, as it runs on every request read.
    IsOwnHost(done.Headers().GetValue("Host"), "127.0.0.1", {"h"});
    Http::TRequest copy;
    copy.Assign(done);
    copy.Compose();
  };
  size_t done = 0;
  while (done < stream.size()) {
    seed = seed * 1103515245u + 12345u;
    const size_t n = std::min(size_t(seed >> 16) % 300 + 1, stream.size() - done);
    fed += n;
    request.DoRead(stream.data() + done, n);
    done += n;
    // A head without its blank line is never kept beyond the limit and the
    // blank line's first three bytes.
    if (request.State() == Http::TContent::TState::stHeader && request.Content.size() > kMaxHeaderLength + 3)
      std::abort();
  }
  return 0;
}
