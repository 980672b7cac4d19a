#pragma once
// The screens the program offers: each registered with the UI core, which
// makes one when it is first shown.

void RegisterProgramScreens();
