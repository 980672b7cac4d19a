#pragma once
// Modular power in Montgomery form on 64-bit limbs: the fast path of
// HugeWordPowerMod for odd moduli.

#include "Crypto.HugeWord.h"

// D := A^E mod M for an odd M, A below M and E not zero. D must be none of
// A, E and M.
void MontgomeryPowerMod(HugeWord& D, const HugeWord& A, const HugeWord& E, const HugeWord& M);
