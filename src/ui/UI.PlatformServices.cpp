#include "UI.PlatformServices.h"

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QFontDatabase>
#include <QPointer>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "Lib.Folders.h"
#include "Lib.Log.h"
#include "Lib.MainLoop.h"
#include "Lib.Types.h"
#include "Lib.UIText.h"
#include "UI.Intf.h"

namespace {

TFileDialogRunner& Runner() {
  static TFileDialogRunner runner;
  return runner;
}

std::optional<std::string> RunDesktopDialog(TFileDialogKind kind, const std::string& caption,
                                            const std::string& folder, const std::string& fileName) {
  const QString title = QString::fromStdString(caption);
  // The dialog drops one trailing path delimiter of the folder.
  QString dir = QString::fromStdString(folder);
  if (dir.size() > 1 && dir.endsWith('/')) dir.chop(1);
  QString chosen;
  // The program's window owns the dialog, which lies over it, and is the
  // active window again once it is answered (not every platform hands the
  // activation back by itself).
  const QPointer<QWidget> owner = QApplication::activeWindow();
  switch (kind) {
    case TFileDialogKind::Open: chosen = QFileDialog::getOpenFileName(owner, title, dir); break;
    case TFileDialogKind::Save:
      chosen =
          QFileDialog::getSaveFileName(owner, title, QDir(dir).filePath(QString::fromStdString(fileName)));
      break;
    case TFileDialogKind::Folder: chosen = QFileDialog::getExistingDirectory(owner, title, dir); break;
  }
  if (owner != nullptr && owner->isVisible()) owner->activateWindow();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

std::optional<std::string> RunDialog(TFileDialogKind kind, const std::string& caption,
                                     const std::string& folder, const std::string& fileName) {
  if (Runner()) return Runner()(kind, caption, folder, fileName);
  return RunDesktopDialog(kind, caption, folder, fileName);
}

// Answered as the platform's permission service would: later, on the main
// thread, after the caller has returned.
void AskStoragePermission(std::function<void(bool granted)> proc) {
  bool granted = false;
  RequestStoragePermission([&granted](bool answer) { granted = answer; });
  ForceQueue([proc = std::move(proc), granted] { proc(granted); });
}

// All or nothing: the file at `path` is replaced only once every byte is
// written, by one that only its owner may read from its first byte on.
void WritePrivateFile(const std::string& path, const TBytes& bytes) {
  ReplaceFile(
      path, [&bytes](TStream& stream) { stream.WriteBuffer(bytes.data(), bytes.size()); }, true);
}

}  // namespace

void InstallDefaultFontFamily(const std::string& family) {
  const QString name = QString::fromStdString(family);
  QFont::insertSubstitutions(name, {"Inter", "DejaVu Sans"});
  QFont font = QApplication::font();
  font.setFamilies({name});
  QApplication::setFont(font);
}

TScrollingBehaviours ScrollingBehaviour() { return {}; }

void SetFileDialogRunner(TFileDialogRunner runner) { Runner() = std::move(runner); }

void OpenFileDialog(const QStringList& mimeTypes, std::function<void(const std::string& path)> proc) {
  AskStoragePermission([proc = std::move(proc)](bool granted) {
    if (!granted) return;
    const auto path = RunDialog(TFileDialogKind::Open, "", "", "");
    if (path) proc(*path);
  });
}

void OpenPhotoDialog(std::function<void(const std::string& path)> proc) {
  OpenFileDialog({"image/*"}, std::move(proc));
}

void SaveFileDialog(const std::string& caption, const std::string& folder, const std::string& fileName,
                    const TBytes& bytes) {
  AskStoragePermission([caption, folder, fileName, bytes](bool granted) {
    if (!granted) return;
    // A new account may have no documents folder yet: the dialog would open
    // in the program's working folder instead.
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    const auto path = RunDialog(TFileDialogKind::Save, caption, folder, fileName);
    if (path) WritePrivateFile(*path, bytes);
  });
}

void SelectFolderDialog(const std::string& caption, std::function<void(const std::string& folder)> proc) {
  const auto folder = RunDialog(TFileDialogKind::Folder, caption, "", "");
  if (folder) proc(*folder);
}

void PreviewFile(const std::string& path) { OpenFile(path); }

bool DesktopOpenerInstalled() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest(path);
  while (true) {
    const size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    // An empty entry is the current folder, as the program search takes it.
    const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/xdg-open";
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

namespace {

void Say(TUIText text) {
  if (HasUI()) UI().ShowMessage(GetUIText(text));
}

}  // namespace

void SayLinkHasNoAddress() { Say(TUIText::NoAddressForLink); }

void ShareText(const std::string&) { Say(TUIText::ShareNotAvailable); }

void OpenFileOrSay(const std::string& path) {
  if (!DesktopOpenerInstalled()) return Say(TUIText::NoOpener);
  PreviewFile(path);
}

void OpenLinkOrSay(const std::string& url) {
  if (!IsWebLink(url)) {
    if (!url.empty()) WriteLog("ui", "link not opened (not http or https): " + LogExcerpt(url));
    return SayLinkHasNoAddress();
  }
  if (!DesktopOpenerInstalled()) return Say(TUIText::NoOpener);
  OpenURL(url);
}

bool IsWebLink(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; }))
    return false;
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "http" || scheme == "https";
}

void OpenTextLink(const std::string& url) {
  if (!IsWebLink(url)) {
    WriteLog("ui", "link not opened (not http or https): " + LogExcerpt(url));
    return;
  }
  OpenURL(url);
}
