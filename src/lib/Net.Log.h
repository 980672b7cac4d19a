#pragma once
// The log of node networking: tag "net".

#include <string>

void NetLog(const std::string& text);
