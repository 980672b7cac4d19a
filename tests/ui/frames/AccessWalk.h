#pragma once
// What a keyboard or screen-reader user meets on a laid-out screen: every
// control a click reaches is announced as a control with a name in the
// screen's language, is reached by Tab in reading order, and does by keyboard
// what it does by click; every field is named by its label. A fault names the
// rule and the control (its class, object name and caption), as the fit
// checks do.

#include <string>
#include <vector>

#include "FitChecks.h"

class QWidget;

enum class TAccessRule {
  ClickRole,    // a control that takes a click is not a button, link, check, tab or choice
  ClickName,    // a control without a name, or under Russian with an English one
  TabReach,     // an enabled control Tab does not reach
  TabOrder,     // Tab reaches a control before one above it or left of it in its row, or
                // leaves a group (a column, a list) before it has read it whole
  KeyActivate,  // a control the keyboard cannot activate as a click does
  FieldName,    // a field without a name from its label or prompt, or under Russian an English one
};

const char* AccessRuleName(TAccessRule rule);

struct TAccessFault {
  TAccessRule Rule;
  std::string Widget;  // class, object name and caption of the control at fault
  std::string Detail;
};

// Every fault of the visible controls of `form` that a click reaches (a
// drawer or dialog over the screen puts what lies under it out of reach),
// in rule order. The language and the data words come from `context`.
std::vector<TAccessFault> AccessFaults(QWidget* form, const TFitContext& context);
