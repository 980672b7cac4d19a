#pragma once
// The colours the account and wallet screens share: the design tokens.

#include "UI.DesignTokens.h"
