#pragma once
// What a person sees wrong on a laid-out screen: every check of the fit test,
// kept in one table of rules over the widgets of a shown form. A fault names
// the rule and the widget (its class and text), so a failing state says what
// to mend and where.
//
// Widgets are recognised by their kind (labels, buttons, edits, scroll boxes)
// and by the dynamic property "ztRole" that the kit sets on its pieces:
// "figure", "primaryAction", "actionBar", "emptyState", "loading",
// "sheetClose", "sheetTitle", "sheet", "tabBar", "topBar", "list", "data".

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <set>
#include <string>
#include <vector>

class QWidget;

enum class TFitRule {
  WindowSize,      // the form is not the size of the window
  TextCut,         // a text needs more room than it has, or one of our own texts ends in "…"
  Outside,         // a text or a button lies outside its window or container
  IconMissing,     // an icon without a picture or a shape
  ScrollWidth,     // a scroll box's content is wider than its viewport
  FigureCut,       // a figure elided, cut, or wrapped inside the number
  PrimaryHidden,   // the primary action not wholly visible above the tab bar
  Overlap,         // two texts, or a text and an icon or a button over it, intersect
  Covered,         // a text lies partly under the tab bar or the network strip
  Placeholder,     // a raw placeholder or identifier as a text ("%s", "none", a lone "/")
  LatinInRussian,  // a run of Latin letters under Russian that is not data, a ticker or a unit
  ForeignDate,     // a date the screens' date writer did not write; under Russian, one in English
  EmptyList,       // a list with nothing in it and no empty-state or loading indicator
  CloseOverTitle,  // a sheet's close button in the title's row without a column of its own
  FigureFloor,     // a figure label that may shrink below the type floor
  TitleWrap,       // a bar's title wrapped although the bar leaves it room for one line
  DesktopWidget,   // a desktop control (a native check box, a combo box, a bare field) in a screen
  StillLoading,    // a value still "Loading", "…" or blank after its data, or a heading over a blank
  SizeUnit,        // a size in a unit of another style than the screens' ("Kb", "Mb")
  ActionCut,       // an action, fee or total line cut by the pinned area or the window's edge
  DrawnOver,       // a sheet, disc or icon drawn over part of another, or a letter disc for a picture
  TableAstray,     // a figure's unit on a line of its own, or a table's values not under its heads
  PromptCut,       // a field's prompt (its placeholder) wider than the room inside the field
};
inline constexpr int kFitRuleCount = static_cast<int>(TFitRule::PromptCut) + 1;

// What of `widget` can show inside its containers, in `form`'s coordinates.
QRect FitVisibleRect(const QWidget* widget, const QWidget* form);

// The widget's class as its code names it ("TWalletForm").
std::string FitClassName(const QWidget* widget);

// The rule's short name, as the expected-failures table and the messages use it.
const char* FitRuleName(TFitRule rule);

struct TFitFault {
  TFitRule Rule;
  std::string Widget;  // class and text of the widget at fault
  std::string Detail;  // what is wrong, with the other widget where there is one
};

struct TFitContext {
  // The size the form must have.
  QSize Window{346, 614};
  // The texts are in Russian: the language rules apply.
  bool Russian = false;
  // Captions of the screen's primary action (registered per screen); a kit
  // widget with ztRole "primaryAction" is one too.
  QStringList PrimaryCaptions;
  // Words of the data the state was filled with (names, symbols): shown under
  // Russian they are not English left in.
  std::set<QString> DataWords;
  // The state was given its data: a value still empty then is a fault.
  bool DataCame = false;
  // The program's own texts: one of them that ends in "…" is cut copy, where
  // a long name may be elided.
  std::set<QString> OwnTexts;
  // Captions of fee and total lines ("Fee", "Total"): such a line, with the
  // value beside or under its caption, is read before an action and is never
  // cut by the fold.
  QStringList TotalCaptions;
};

// Every fault of the shown form under `context`, in rule order.
std::vector<TFitFault> FitFaults(const QWidget* form, const TFitContext& context);

// The Latin words of `text` (runs of two letters or more), for DataWords.
void AddDataWords(std::set<QString>& words, const QString& text);

// The runs of Latin letters of `text` that are English left in under Russian:
// neither data (an address, a file, one of `dataWords`), nor a ticker or a unit.
QStringList EnglishWords(const QString& text, const std::set<QString>& dataWords);

// The words allowed in Latin letters under Russian: tickers, units, the brand.
bool IsAllowedLatin(const QString& word);
