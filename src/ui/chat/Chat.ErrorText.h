#pragma once
// The chat's error bubbles in the screen's language. The client and the send
// checks report in English; a report this screen knows (whole, or as the
// start of a report followed by its reason) is shown in the user's language.

#include <string>

std::string ChatErrorText(const std::string& report);
