/*
 * Passes each text to WriteLog under the name "cloud" or "stock".
 */
#include "Exchange.CloudLog.h"

#include "Lib.Log.h"

void CloudLog(const std::string& text) { WriteLog("cloud", text); }

void StockLog(const std::string& text) { WriteLog("stock", text); }
