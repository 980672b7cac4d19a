#pragma once
// Where the NFT screens put the files a user opens or shares: a folder of
// the program's own that only the user may enter, each file under the plain
// name part of the name the chain gives, written whole, readable and
// writable by the user only and never executable. Names from the chain never
// choose a path outside that folder. Main thread only.

#include <string>

// The folder in the program's data folder; not created here.
std::string NftFilesFolder();
// The last part of `chainName` after any "/" or "\", with every control
// character replaced by "_"; "file" when that leaves nothing, ".", or "..".
std::string PlainFileName(const std::string& chainName);
// Copies `source` into the folder (created user-only when missing) under
// PlainFileName(`chainName`), replacing an earlier copy of that name;
// returns the copy's path. File errors raise EInOutError, and the target
// then stays as it was.
std::string CopyNftFile(const std::string& source, const std::string& chainName);
