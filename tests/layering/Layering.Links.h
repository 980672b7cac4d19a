#pragma once
// The layers' table held against the libraries as CMake links them. At its
// generate step CMake writes the libraries of src/ to a file, one line each:
// "<library>\t<folder relative to src/>\t<links>", the links being the
// library's direct LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES, separated by
// ";", project libraries and outside ones alike. A row's places are those of
// the project libraries that its place's libraries link (a folder may make
// more than one library; a header's row names its own).

#include <filesystem>
#include <string>
#include <vector>

#include "Layering.Table.h"

// Every difference between `layers` and the links listed in `libraries`, one
// line each: a line of the file not of the form above, a library whose folder
// has no row, a row that no library is made of, a project library linked that
// the row does not list, and a place the row lists that none of its libraries
// links.
std::vector<std::string> CheckLinks(const std::filesystem::path& libraries, const TLayers& layers);
