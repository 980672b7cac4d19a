// The program: the application core with the real services, the screens, and
// the message loop until the main window closes, SIGINT/SIGTERM arrives or the
// display is lost; each ends in the same orderly stop (TUICore::Stop).

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "App.Core.h"
#include "Lib.Folders.h"
#include "Lib.Log.h"
#include "Main.ChatRelay.h"
#include "Main.Factories.h"
#include "Main.FontDatabase.h"
#include "Main.Screens.h"
#include "Main.Settings.h"
#include "Main.Signals.h"
#include "Main.StartFailure.h"
#include "Main.StopBeforeExit.h"
#include "UI.Application.h"
#include "UI.Core.h"
#include "UI.ExplorerLinks.h"
#include "Update.Package.h"

namespace {

constexpr int kNoDisplayStatus = 2;

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool HasDisplay() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"); }

// The window's place for the next start; a failure costs only the place.
void SaveWindowPlaceOf(const TUICore& ui, const std::string& settingsFile) {
  const std::optional<QPoint> place = ui.WindowPlace();
  if (!place) return;
  try {
    SaveWindowPlace(settingsFile, place->x(), place->y());
  } catch (const std::exception& e) {
    WriteLog("ui", std::string("the window's place is not kept: ") + e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // Started by an update: the program it replaces holds the data folder and
  // the ports until it has ended.
  if (!WaitForPreviousProgram(arguments))
    std::fputs("zentalor: the program this update replaced still runs after 30 s; starting anyway\n", stderr);
  // Read before anything else: a bad file is told with or without a display.
  TProgramSettings settings;
  std::string settingsFailure;
  const std::string settingsFile = TFolder::Combine(TFolder::GetDataPath(""), kSettingsFileName);
  try {
    settings = ReadProgramSettings(settingsFile);
  } catch (const std::exception& e) {
    settingsFailure = e.what();
  }
  // Qt would abort with a long message of its own.
  if (!HasDisplay()) {
    if (!settingsFailure.empty()) {
      PrintStartFailure(settingsFailure);
      return kStartFailedStatus;
    }
    std::fputs(
        "zentalor: no display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset); "
        "start it on a desktop or under xvfb-run -a\n",
        stderr);
    return kNoDisplayStatus;
  }
  if (!settingsFailure.empty()) {
    TApplication application;
    TTerminationSignals terminationSignals;
    ShowStartFailure(settingsFailure);
    application.Run();
    return kStartFailedStatus;
  }
  SetLogTotalLimit(settings.LogTotalBytes);
  int status = 0;
  auto core = std::make_shared<TAppCore>(ProgramFactories(settings, std::move(arguments)));
  core->OnStartFailed = [&status](const std::string& reason) {
    status = kStartFailedStatus;
    ShowStartFailure(reason);
  };
  // The process-wide reference alone holds the core: IAppCore.Shutdown releases
  // it when the loop ends, and with it every service and the chain database.
  SetAppCore(std::move(core));
  {
    RegisterProgramScreens();
    const TExplorerSettings& explorers = settings.Explorers;
    SetExplorerBases({explorers.BitcoinTx, explorers.LitecoinTx, explorers.EthereumTx, explorers.TronTx});
    TUICore ui;
    // Loads while the first screen is made.
    const TFontDatabaseLoad fontDatabase;
    if (settings.Window.Placed) ui.SetWindowPlace(QPoint(settings.Window.Left, settings.Window.Top));
    SetUI(&ui);
    TTerminationSignals terminationSignals;
    const std::unique_ptr<TChatRelay> chatRelay = StartChatRelay(settings.Chat);
    // The loop ends with the main form; a program whose only windows were
    // notices (no screen shown yet) ends with the last of them rather than
    // running on unseen.
    QObject::connect(&Application(), &QGuiApplication::lastWindowClosed, &Application(), [] {
      if (Application().MainForm() == nullptr) GuardedCall([] { UI().Terminate(); });
    });
    // The display's loss ends the process from inside the loop: it stops in
    // order there, as a closed window or a signal makes it stop here.
    const TStopBeforeExit stopBeforeExit([&ui] { ui.Stop(); }, status);
    ui.Run();
    SaveWindowPlaceOf(ui, settingsFile);
  }
  SetUI(nullptr);
  SetAppCore(nullptr);
  return status;
}
