/*
 * Walks the source tree, resolves each include to a file of src/ and compares the layers of both
 * files with the table. Files are first indexed by name, which exposes duplicate headers and
 * serves Find. Each file is then read line by line, and the allowed crossings between layers are
 * remembered. Those show at the end which entries of the rows no file needs.
 */
#include "Layering.Includes.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

bool IsSource(const fs::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inc";
}

// The files of src/ by file name, as paths relative to src/ in sorted order.
using TByName = std::map<std::string, std::vector<std::string>>;

// The file of src/ that `name` finds from `file`; empty for an outside header.
std::string Find(const fs::path& src, const fs::path& file, const std::string& name, bool quoted,
                 const TByName& byName) {
  if (quoted) {
    const fs::path beside = (file.parent_path() / name).lexically_normal();
    // A relative path that starts with ".." lies outside src/, so it is not taken as one of its
    // files.
    const std::string relative = beside.lexically_relative(src).generic_string();
    if (!relative.starts_with("..") && fs::is_regular_file(beside)) return relative;
  }
  // Looks up the bare file name, then requires the written path to match whole folders:
  // "ui/UI.Core.h" matches itself, "i/UI.Core.h" does not.
  const auto named = byName.find(fs::path(name).filename().string());
  if (named == byName.end()) return {};
  for (const std::string& path : named->second)
    if (path == name || path.ends_with("/" + name)) return path;
  return {};
}

}  // namespace

std::vector<std::string> CheckIncludes(const fs::path& src, const TLayers& layers) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(src))
    if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting keeps the faults, and the first of two equal
  // names, the same on each run.
  std::sort(files.begin(), files.end());
  TByName byName;
  for (const fs::path& file : files)
    byName[file.filename().string()].push_back(file.lexically_relative(src).generic_string());

  std::vector<std::string> faults;
  // The compiler takes the first of two headers of one name along its include
  // folders, so which one a file gets would hang on the folders' order.
  for (const auto& [name, paths] : byName)
    if (fs::path(name).extension() != ".cpp")
      for (size_t i = 1; i < paths.size(); ++i)
        faults.push_back("src/" + paths[i] + ": src/" + paths.front() + " has the same name");

  // rows holds what each place may include, used what its files did include across layers.
  std::map<std::string, std::set<std::string>> rows, used;
  for (const TLayer& layer : layers) rows[layer.Place].insert(layer.Below.begin(), layer.Below.end());
  // Group 1 holds a quoted name, group 2 one in angle brackets.
  const std::regex include(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re");
  for (const fs::path& file : files) {
    const std::string from = file.lexically_relative(src).generic_string();
    const std::string fromLayer = LayerOf(layers, from);
    if (fromLayer.empty()) {
      faults.push_back("src/" + from + ": its folder is in no layer of the table");
      continue;
    }
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      // The plain search spares most lines the slower regular expression.
      if (line.find("include") == std::string::npos || !std::regex_search(line, match, include)) continue;
      const bool quoted = match[1].matched;
      const std::string name = quoted ? match[1].str() : match[2].str();
      const std::string to = Find(src, file, name, quoted, byName);
      if (to.empty()) continue;
      const std::string toLayer = LayerOf(layers, to);
      // Includes within one layer are free and need no row.
      if (toLayer == fromLayer) continue;
      if (rows[fromLayer].contains(toLayer)) {
        used[fromLayer].insert(toLayer);
        continue;
      }
      faults.push_back("src/" + from + ":" + std::to_string(number) + ": \"" + name + "\" is in src/" +
                       (toLayer.empty() ? to : toLayer) + ", which src/" + fromLayer + " may not include");
    }
  }
  // Has to follow the loop over all files, as used is complete only then.
  for (const TLayer& layer : layers)
    for (const char* below : layer.Below)
      if (!used[layer.Place].contains(below))
        faults.push_back("src/" + std::string(layer.Place) + ": its row lists src/" + below +
                         ", which none of its files includes");
  return faults;
}
