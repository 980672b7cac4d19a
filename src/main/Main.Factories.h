#pragma once
// The program's services behind the application core: the real service of
// every subsystem that has one, configured from the settings, and the inactive
// stand-ins for the others.

#include <string>
#include <vector>

#include "App.Services.h"
#include "Main.Settings.h"
#include "Storage.Reports.h"

class ICloudCoreReports;
class IDEXClientReports;

// `arguments` is the command line after the program's name (the update
// service's "move"). Sets the NFT market address of the settings at once. The services made report through
// the process-wide IAppCore and IUI, which must be set before IAppCore.Start.
TAppServiceFactories ProgramFactories(const TProgramSettings& settings, std::vector<std::string> arguments);

// The screens as the exchange clients' report target: null while there are
// none, so that a report made before or after them goes nowhere.
ICloudCoreReports* ScreensCloudReports();
IDEXClientReports* ScreensDEXReports();
// The storage's transfer progress, to the screens while there are any.
TStorageReports ScreensStorageReports();
