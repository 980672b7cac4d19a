#pragma once
// The lines of a whole text file as this node writes them: a UTF-8 byte-order
// mark at the start is skipped, lines end at LF, a CR just before the LF is
// removed, and a last line without LF is a line too; no LF at all is one line.
// Bounds are the file reader's: this cuts what it is given, allocating nothing.

#include <functional>
#include <string_view>

// Calls `line` for each line of `text` in order, empty ones included; the views
// point into `text`.
void ForEachTextLine(std::string_view text, const std::function<void(std::string_view)>& line);
