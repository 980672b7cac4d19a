// The update, installation, news and chat screens' commands, and the node
// update record and the note, two signed requests.

#include "App.Core.h"

#include "Accounts.Core.h"
#include "Lib.Folders.h"
#include "Transaction.Core.h"
#include "UI.Intf.h"

void TAppCore::MoveApp(const std::string& toPath, std::string& movedApp) {
  // Cleared before the move, so a move that fails early does not leave the caller with an old
  // path.
  movedApp.clear();
  UpdateCore->DoMoveApp(toPath, FDataPath, movedApp);
}

void TAppCore::SetNodeUpdate(const std::string& nodeIdentity, const std::string& updatePath) {
  // Signer refuses this while the screen is locked, and the digest is kept so that a refusal
  // reaches the user.
  SendOwnRequest(Signer().GetRequestUpdate(FAccountsCore->AccountID(), nodeIdentity, updatePath));
}

void TAppCore::AddNote(const std::string& note, const std::string& hashtags, int32_t flags) {
  SendOwnRequest(Signer().GetRequestAddNote(FAccountsCore->AccountID(), note, hashtags, flags));
}

void TAppCore::GetNews(bool async) { async ? NewsCore->GetNewsAsync() : NewsCore->GetNewsSync(); }

void TAppCore::SetAvailableUpdate(const std::string& version, const std::string& description,
                                  TDateTime date) {
  UI().SetAvailableUpdate(version, description, date);
}

void TAppCore::ShowUpdate() {
  // The screen opens first; the check runs asynchronously and reports to it later.
  UI().ShowUpdate();
  GetUpdates(true);
}

void TAppCore::GetUpdates(bool async) {
  async ? UpdateCore->DoGetUpdatesAsync(true) : UpdateCore->DoGetUpdatesSync(true);
}

void TAppCore::StartUpdate(bool force, bool silent) {
  // A silent start leaves the screens alone. Otherwise the wait begun here is ended by
  // CancelUpdate if the user gives up.
  if (!silent) {
    UI().DoBeginUpdate();
    UI().WaitLock();
  }
  UpdateCore->DoStartUpdate(force, silent);
}

void TAppCore::CancelUpdate() {
  // The service is stopped before the screen changes, and the wait ends last.
  UpdateCore->DoCancelUpdate();
  UI().DoCancelUpdate();
  UI().WaitUnlock();
}

// Per user: installing needs no administrator here.
std::string TAppCore::GetInstallFolder() {
  return TFolder::Combine(TFolder::GetProgramsPath(), kInstallFolderName);
}
