/*
 * Leaves the choice of screens to the UI library's own list.
 */
#include "Main.Screens.h"

#include "UI.BuiltScreens.h"

void RegisterProgramScreens() { RegisterBuiltScreens(); }
