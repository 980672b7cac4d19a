#pragma once
// The log lines of the cloud exchange ("cloud") and the rate table ("stock").

#include <string>

void CloudLog(const std::string& text);
void StockLog(const std::string& text);
