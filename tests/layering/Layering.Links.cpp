/*
 * Compares the table of layers with a list of libraries and returns each difference as a line of
 * text. The list is parsed first, then each library is matched to its row, and the library links
 * are folded into links between places, which are held against the rows in both directions. Faults
 * therefore come in that order: lines that cannot be parsed, libraries without a row, then the
 * rows in table order. A fault never stops the check; what could not be used is left out of the
 * later steps.
 */
#include "Layering.Links.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

struct TLibrary {
  std::string Name;
  std::string Folder;
  std::vector<std::string> Links;
};

// The lines of `file`; each line not of the form adds a fault and is passed over.
std::vector<TLibrary> ReadLibraries(const fs::path& file, std::vector<std::string>& faults) {
  std::vector<TLibrary> libraries;
  std::ifstream in(file);
  if (!in) {
    faults.push_back(file.string() + ": cannot be read");
    return libraries;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    const size_t first = line.find('\t');
    // Without a first tab `second` is npos too, so the test below covers a missing first and a
    // missing second tab at once.
    const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (first == 0 || second == std::string::npos || line.find('\t', second + 1) != std::string::npos) {
      faults.push_back(file.string() + ":" + std::to_string(number) +
                       ": not \"<library>\\t<folder>\\t<links>\"");
      continue;
    }
    TLibrary library{line.substr(0, first), line.substr(first + 1, second - first - 1), {}};
    // An empty piece is skipped, so ";zt_lib" gives one link. After the last piece `end` is the
    // line's size and `start` becomes one more, which ends the loop.
    for (size_t start = second + 1; start <= line.size();) {
      const size_t end = std::min(line.find(';', start), line.size());
      if (end > start) library.Links.push_back(line.substr(start, end - start));
      start = end + 1;
    }
    libraries.push_back(std::move(library));
  }
  return libraries;
}

// The row's place that `library` is made for; empty when there is none.
std::string PlaceOf(const TLayers& layers, const TLibrary& library) {
  // The folder must equal the place exactly; a library made in a subfolder that has no row gets no
  // place from the row above it.
  for (const TLayer& layer : layers)
    if (library.Folder == layer.Place) return layer.Place;
  return {};
}

}  // namespace

std::vector<std::string> CheckLinks(const fs::path& file, const TLayers& layers) {
  std::vector<std::string> faults;
  const std::vector<TLibrary> libraries = ReadLibraries(file, faults);
  std::map<std::string, std::string> places;  // library: its row's place
  for (const TLibrary& library : libraries) {
    const std::string place = PlaceOf(layers, library);
    // A library without a row stays out of `places`, so its own links are not judged and links to
    // it are treated like links to outside libraries.
    if (place.empty())
      faults.push_back("src/" + library.Folder + ": its library " + library.Name +
                       " has no row in the table");
    else
      places[library.Name] = place;
  }
  // For each place, the places its libraries link, each with the first link
  // that makes it: "<library> links <library>".
  std::map<std::string, std::map<std::string, std::string>> linked;
  for (const TLibrary& library : libraries) {
    const auto from = places.find(library.Name);
    if (from == places.end()) continue;
    linked[from->second];  // a place with a library, even one that links nothing
    for (const std::string& link : library.Links) {
      const auto to = places.find(link);
      // Names that are not in `places`, such as Threads::Threads, and links within one place say
      // nothing about the rows.
      if (to == places.end() || to->second == from->second) continue;
      linked[from->second].emplace(to->second, library.Name + " links " + link);
    }
  }
  for (const TLayer& layer : layers) {
    const std::string place = layer.Place;
    const auto links = linked.find(place);
    if (links == linked.end()) {
      faults.push_back("src/" + place + ": no library is made of it");
      continue;
    }
    // The set drops places a row lists twice and lets both directions be tested by lookup.
    const std::set<std::string> row(layer.Below.begin(), layer.Below.end());
    for (const auto& [to, how] : links->second)
      if (!row.contains(to))
        faults.push_back("src/" + place + ": its library " + how + " (src/" + to +
                         "), which its row does not list");
    for (const std::string& below : row)
      if (!links->second.contains(below))
        faults.push_back("src/" + place + ": its row lists src/" + below +
                         ", which none of its libraries links");
  }
  return faults;
}
