/*
 * Cuts a text into lines by shrinking a view from the front.
 */
#include "Lib.TextLines.h"

void ForEachTextLine(std::string_view text, const std::function<void(std::string_view)>& line) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view current = text.substr(0, end);
    if (current.ends_with('\r')) current.remove_suffix(1);
    line(current);
    // Without an LF the whole rest goes, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}
