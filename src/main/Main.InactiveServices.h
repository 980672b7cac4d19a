#pragma once
// Stand-ins for the background services this version does not have yet: the
// core's hooks (network switch, account, new blocks) do nothing, and a command
// the user gives says on the screen that it is not built yet.

#include <memory>

#include "Services.Intf.h"

std::unique_ptr<IChatCore> InactiveChatCore();
std::unique_ptr<IRoyaltyTask> InactiveRoyaltyTask();
std::unique_ptr<IContractsResultCore> InactiveContractsResultCore();
std::unique_ptr<INftCore> InactiveNftCore();
std::unique_ptr<IStakingCore> InactiveStakingCore();
