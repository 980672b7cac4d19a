#pragma once
// Key files: the private key of one local account in a file of its own. Keys are
// written in the protected form, enciphered with the credential store's secret
// behind a marker; a file that holds exactly the raw private-key bytes, as
// earlier installations kept them, is read as well.

#include <string>

#include "Accounts.CredentialStore.h"
#include "Lib.Stream.h"

// The private key in `fileName`, in either form. A missing or unreadable file
// raises the file error, a file far larger than a key EReadError; content that
// gives no private key raises Exception with UI text KeyDecryptionError, two line feeds and the path.
TBytes ReadKeyFile(const std::string& fileName, ICredentialStore& credentials);
// Writes `privateKey` whole in the protected form, readable by its owner alone,
// through `io`.
void WriteKeyFile(const std::string& fileName, const TBytes& privateKey, ICredentialStore& credentials,
                  TFileIO& io = TFileIO::Default());
// Moves `fromName` to `toName` through `io`, replacing a file there in the same step.
void MoveKeyFile(const std::string& fromName, const std::string& toName, TFileIO& io = TFileIO::Default());
