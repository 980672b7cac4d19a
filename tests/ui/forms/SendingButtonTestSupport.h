#pragma once
// How a screen shows one request going and ending, pressed as a user does:
// once to a refusal, then once to its acceptance.

#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AppCoreDouble.h"
#include "Lib.UIText.h"
#include "UI.KitButton.h"

// A sending button: the press sends once and the button is busy ("Sending…"
// under it); a second press while the request is out sends nothing; its end
// frees the button and the line says the refusal or "Done". `press` presses
// the button (and whatever it needs first); `call` is the core method it
// sends through; `ended`, when given, tells the screen what the core tells
// it beside the end.
using TRequestEnded = std::function<void(const std::string& refusal)>;
inline void ExpectBusyUntilTheRequestEnds(TAppCoreDouble& core, const std::function<void()>& press,
                                          const TClickRectangle* button, const QLabel* status,
                                          const std::string& call, const TRequestEnded& ended = {}) {
  for (const std::string refusal : {"forbidden sender", ""}) {
    SCOPED_TRACE(refusal.empty() ? "done" : refusal);
    core.Journal.clear();
    core.OpenReports.clear();
    press();
    EXPECT_EQ(core.CallCount(call), 1u);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text().toStdString(), GetUIText(TUIText::RequestSending));
    press();
    EXPECT_EQ(core.CallCount(call), 1u) << "sent twice";
    ASSERT_EQ(core.OpenReports.size(), 1u);
    core.EndReports(refusal);
    if (ended) ended(refusal);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(status->text().toStdString(), refusal.empty() ? GetUIText(TUIText::RequestDone) : refusal);
  }
}

// What an action whose drawer or question closes as it sends shows through
// one request: a toast that it is being sent, and one that it is done when
// the network took it (a refusal is the core's to show). `uiCalls` records
// the toasts as "ShowToastMessage <text>".
inline void ExpectAnnouncedUntilTheRequestEnds(TAppCoreDouble& core, std::vector<std::string>& uiCalls,
                                               const std::function<void()>& press, const std::string& call,
                                               const TRequestEnded& ended = {}) {
  const std::string sending = "ShowToastMessage " + GetUIText(TUIText::RequestSending);
  const std::string done = "ShowToastMessage " + GetUIText(TUIText::RequestDone);
  for (const std::string refusal : {"forbidden sender", ""}) {
    SCOPED_TRACE(refusal.empty() ? "done" : refusal);
    core.Journal.clear();
    core.OpenReports.clear();
    uiCalls.clear();
    press();
    EXPECT_EQ(core.CallCount(call), 1u);
    ASSERT_EQ(core.OpenReports.size(), 1u);
    EXPECT_EQ(std::count(uiCalls.begin(), uiCalls.end(), sending), 1) << "announced once";
    uiCalls.clear();
    core.EndReports(refusal);
    EXPECT_EQ(uiCalls, refusal.empty() ? std::vector<std::string>{done} : std::vector<std::string>{});
    if (ended) ended(refusal);
    uiCalls.clear();
  }
}
