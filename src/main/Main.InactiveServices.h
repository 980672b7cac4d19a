#pragma once
// Stand-ins for the background services this version does not have yet: a
// command the user gives says on the screen that it is not built yet.

#include <memory>

#include "Services.Intf.h"

std::unique_ptr<IChatCore> InactiveChatCore();
