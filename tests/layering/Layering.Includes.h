#pragma once
// The includes of the sources under a src/ folder held against the layers'
// table. A header is found as the compiler finds it: a quoted name beside the
// including file first, then any name (quoted or in angle brackets, with or
// without a path) among the headers of src/, since each library lends its
// folder as an include folder. Names found in neither are outside headers.

#include <filesystem>
#include <string>
#include <vector>

#include "Layering.Table.h"

// Every fault of the sources under `src`, one line each, naming the places:
// two headers of one name ("src/<file>: ..."), a file in no place, an include
// that its place's row does not list ("src/<file>:<line>: ..."), and a row's
// place that none of the row's files includes ("src/<place>: ...").
std::vector<std::string> CheckIncludes(const std::filesystem::path& src, const TLayers& layers);
