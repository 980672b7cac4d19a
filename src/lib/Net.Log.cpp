/*
 * Passes networking messages to the shared log under their own tag.
 */
#include "Net.Log.h"

#include "Lib.Log.h"

void NetLog(const std::string& text) { WriteLog("net", text); }
