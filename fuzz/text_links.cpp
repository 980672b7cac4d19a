// A message text from a peer or a remote service parsed for its links: every
// link must lie inside the displayed text and be exactly its text there, the
// links in order and apart, and the displayed text no longer than the source.
#include <cstdlib>

#include "UI.TextLinks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const QString source = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QString display;
  const TLinks links = ParseLinks(source, display);
  if (display.size() > source.size()) std::abort();
  int32_t previousEnd = 0;
  for (const TLink& link : links) {
    if (link.StartPos < previousEnd || link.EndPos < link.StartPos || link.EndPos > display.size())
      std::abort();
    if (display.mid(link.StartPos, link.EndPos - link.StartPos) != link.Text) std::abort();
    previousEnd = link.EndPos;
  }
  TTextLinks parsed;
  parsed.DisplayText = display;
  parsed.Links = links;
  for (int position : {-1, 0, static_cast<int>(display.size()), static_cast<int>(display.size()) + 1}) {
    (void)parsed.GetLinkByPosition(position);
  }
  return 0;
}
