#pragma once
// The real networking facade behind the application core's seam: its events
// reach the process-wide IAppCore and IUI.

#include "App.NetExchange.h"

// Makes a TNetExchange on the borrowed database, dispatcher and rating.
TNetExchangeFactory NetExchangeFactory();
