#pragma once
// The layers of src/ as a table: each place (a folder of src/ with those of
// its subfolders that are no places of their own, or a single header) and the
// places its files may include directly, as its library links them.

#include <map>
#include <set>
#include <string>
#include <vector>

struct TLayer {
  const char* Place;
  std::vector<const char*> Below;
};

using TLayers = std::vector<TLayer>;

// The place of `path` (relative to src/, with "/"): the longest place that is
// the path itself or a folder above it; empty when none is.
std::string LayerOf(const TLayers& layers, const std::string& path);

// What each place reaches through the rows: itself and every place below it,
// however far. Two places that reach each other make a cycle.
std::map<std::string, std::set<std::string>> Reach(const TLayers& layers);
