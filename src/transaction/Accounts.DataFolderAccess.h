#pragma once
// What a service of the program that opens the users' key files is given
// beside them: the data folder's credential store, as the wallet's own key
// files use, and an HTTPS client of its own. A base the service's program
// class derives from first, so that both outlive the service.

#include "Accounts.CredentialStore.h"
#include "Lib.Folders.h"
#include "Lib.HttpClient.h"

struct TDataFolderAccess {
  TFileCredentialStore Credentials{TFolder::Combine(TFolder::GetDataPath(""), kCredentialFileName)};
  TCurlHttpClient HttpClient;
};
