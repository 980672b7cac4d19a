#pragma once
// Names of what the chain database puts beside its data folder: a damaged
// folder set aside, the bytes a roll-back cut.

#include <string>

// "20261224-221503": the UTC time now, which such a name carries.
std::string AsideStamp();
// `path`, or `path` with "-2", "-3" and so on appended, whichever names nothing yet.
std::string FreeAsideName(const std::string& path);
