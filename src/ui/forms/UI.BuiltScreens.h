#pragma once
// Every screen built so far, registered with the UI core, which makes one when
// it is first shown. A new screen is added here, and so reaches the program
// and the screens' fit test at once.

void RegisterBuiltScreens();
