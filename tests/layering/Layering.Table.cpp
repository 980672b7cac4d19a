/*
 * Finds the place a path belongs to, and follows the rows from each place to everything below it.
 */
#include "Layering.Table.h"

std::string LayerOf(const TLayers& layers, const std::string& path) {
  std::string found;
  for (const TLayer& layer : layers) {
    const std::string place = layer.Place;
    // The added "/" keeps a place "lib" from holding "library/x".
    const bool holds = path == place || path.starts_with(place + "/");
    if (holds && place.size() > found.size()) found = place;
  }
  return found;
}

std::map<std::string, std::set<std::string>> Reach(const TLayers& layers) {
  std::map<std::string, std::vector<std::string>> below;
  for (const TLayer& layer : layers) below[layer.Place].assign(layer.Below.begin(), layer.Below.end());
  std::map<std::string, std::set<std::string>> reach;
  for (const TLayer& layer : layers) {
    std::set<std::string>& seen = reach[layer.Place];
    std::vector<std::string> open{layer.Place};
    while (!open.empty()) {
      const std::string place = open.back();
      open.pop_back();
      // A place already seen is not expanded again, so the walk ends even when rows form a cycle.
      if (!seen.insert(place).second) continue;
      for (const std::string& next : below[place]) open.push_back(next);
    }
  }
  return reach;
}
