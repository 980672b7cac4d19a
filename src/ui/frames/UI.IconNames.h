#pragma once
// The name an icon-only control is announced by: the action its kit icon
// stands for, in the screen's language.

#include <QString>
#include <string_view>

// The name of the icon a panel shows by `styleLookup` ("path_menu_white",
// "button_back", "close"); for an icon without a name of its own, its bare
// name ("logo dex").
QString IconName(std::string_view styleLookup);
