#pragma once
// What the screens need of the desktop: the default font family, touch-list
// scrolling, the storage permission, file dialogs, sharing and previews, and
// opening links taken from texts. Main thread only.

#include <QStringList>
#include <functional>
#include <optional>
#include <string>

#include "Lib.Stream.h"

// The family every text without an explicit one is drawn in.
inline constexpr char kDefaultFontFamily[] = "Sero Pro";

// Makes `family` the application's default font family, drawn with Inter
// (with its static Medium weight) and else DejaVu Sans, since no font file of
// that name is delivered. The size stays the platform's. Needs the
// application object.
void InstallDefaultFontFamily(const std::string& family);

struct TScrollingBehaviours {
  bool Animation = true;
  bool TouchTracking = true;
};
// Every scroll box animates and follows the pointer like a finger.
TScrollingBehaviours ScrollingBehaviour();

// The dialogs behind the screens' file choices. Tests replace the runner: it
// gets the kind, the caption, the initial folder and file name, and returns
// the chosen path or nothing when cancelled.
enum class TFileDialogKind { Open, Save, Folder };
using TFileDialogRunner =
    std::function<std::optional<std::string>(TFileDialogKind kind, const std::string& caption,
                                             const std::string& folder, const std::string& fileName)>;
// An empty runner restores the desktop's dialogs.
void SetFileDialogRunner(TFileDialogRunner runner);

// The file dialogs ask for the storage permission first and open once it is
// granted, later on the main thread (on this desktop it always is).
// Offers every file (the MIME types are not applied on the desktop); calls
// `proc` with the chosen path, never when cancelled.
void OpenFileDialog(const QStringList& mimeTypes, std::function<void(const std::string& path)> proc);
void OpenPhotoDialog(std::function<void(const std::string& path)> proc);
// Opens the desktop's save dialog in `folder` (made first when missing).
// Writes `bytes` to the chosen path, replacing any file there (the dialog asks
// first); a cancelled dialog writes nothing. A failed write raises. What the
// screens save is an exported key, so the file is readable by the user alone
// (mode 0600), also when it replaces one that others could read.
void SaveFileDialog(const std::string& caption, const std::string& folder, const std::string& fileName,
                    const TBytes& bytes);
// There is no share sheet here: says so, and that the text can be saved or
// copied instead.
void ShareText(const std::string& text);
// Opens the desktop's folder dialog; calls `proc` with the chosen folder.
void SelectFolderDialog(const std::string& caption, std::function<void(const std::string& folder)> proc);
// Opens the file with the desktop's default application.
void PreviewFile(const std::string& path);
// True when the desktop's opener (xdg-open) is an executable on the program
// search path: without it no file or link opens.
bool DesktopOpenerInstalled();
// Opens the file as PreviewFile does; says so when no program on this
// machine opens it.
void OpenFileOrSay(const std::string& path);
// Opens a link as OpenTextLink does, and says why when nothing would open:
// no web address is configured for it, or no program opens links here.
void OpenLinkOrSay(const std::string& url);
// Tells the user that no web address is configured for the link used.
void SayLinkHasNoAddress();

// True for an address whose scheme is http or https (any case).
bool IsWebLink(const std::string& url);
// Opens a link taken from a text (an anchor of a message, a news card) in the
// browser when IsWebLink; any other address is ignored and logged.
void OpenTextLink(const std::string& url);
