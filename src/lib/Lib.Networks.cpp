#include "Lib.Networks.h"

bool IsMainNet(const std::string& networkName) { return networkName == kMainNet; }
