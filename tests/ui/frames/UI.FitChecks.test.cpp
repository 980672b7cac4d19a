// The fit test's checks on small widget trees: each rule fires on the fault
// it names and stays silent on the sound neighbour of that fault.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <functional>
#include <optional>

#include "FitChecks.h"
#include "Frame.PickerView.h"
#include "Frame.RecyclerView.h"
#include "Frame.Slider.h"
#include "Frame.StackView.h"
#include "UI.FigureLabel.h"
#include "UI.KitButton.h"
#include "UI.KitChoice.h"
#include "UI.KitDate.h"
#include "UI.KitLabel.h"
#include "UI.MessageForms.h"
#include "UI.PairSlash.h"
#include "UI.Path.h"

namespace {

struct TFitCase {
  const char* Name;
  std::function<void(QWidget& form, TFitContext& context)> Build;
  std::optional<TFitRule> Fires;  // nullopt: the tree has no fault at all
  const char* Widget = "";        // a piece of the faulty widget's description
  // A rule that the same fault breaks too (a control sliced by the window's
  // edge also lies outside it).
  std::optional<TFitRule> Also = std::nullopt;
};

void PrintTo(const TFitCase& fit, std::ostream* out) { *out << fit.Name; }

QLabel* Label(QWidget* parent, const QString& text, QRect place, bool kit = true) {
  QLabel* label = kit ? new TKitLabel(text, parent) : new QLabel(text, parent);
  SetWidgetFontSize(label, 14);
  label->setGeometry(place);
  return label;
}

QLabel* Wrapping(QWidget* parent, const QString& text, int x, int y, int width) {
  QLabel* label = Label(parent, text, {x, y, width, 10}, false);
  label->setWordWrap(true);
  label->resize(width, label->heightForWidth(width));
  return label;
}

TClickRectangle* Button(QWidget* parent, const QString& caption, QRect place) {
  auto* button = new TClickRectangle(parent);
  button->FillColor = 0xFF2060E0;
  button->setGeometry(place);
  Label(button, caption, {10, 10, place.width() - 20, place.height() - 20});
  return button;
}

QWidget* Bar(QWidget* parent, QRect place, const char* role) {
  auto* bar = new QWidget(parent);
  bar->setProperty("ztRole", role);
  bar->setGeometry(place);
  return bar;
}

// A scroll box at `place` whose content is `height` high, for `fill` to fill.
QWidget* ScrollContent(QWidget* parent, QRect place, int height) {
  auto* box = new QScrollArea(parent);
  box->setGeometry(place);
  box->setFrameShape(QFrame::NoFrame);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  content->resize(place.width(), height);
  box->setWidget(content);
  return content;
}

// A field as the kit makes it: a frameless edit on its surface.
QLineEdit* Field(QWidget& form, const QString& text, QRect place) {
  auto* edit = new QLineEdit(text, &form);
  edit->setFrame(false);
  edit->setGeometry(place);
  return edit;
}

// A message box of a chat's height at the foot of the form, under `sheet`.
void StyledTextBox(QWidget& form, const QString& sheet) {
  auto* box = new QPlainTextEdit(&form);
  box->setStyleSheet(sheet);
  box->setGeometry(20, 500, 306, 40);
}

// An empty field of 200 px asking for an e-mail, typed into or not, with an
// icon at its right end when `icon`.
void PromptedField(QWidget& form, const QString& prompt, const QString& text, bool icon = false) {
  QLineEdit* edit = Field(form, text, {10, 100, 200, 40});
  SetWidgetFontSize(edit, 16);
  edit->setPlaceholderText(prompt);
  if (icon) edit->addAction(new QAction(edit), QLineEdit::TrailingPosition);
}

// A value's pill: a filled card with one label.
void Chip(QWidget& form, const QString& value) {
  auto* chip = new TRectangle(&form);
  chip->FillColor = 0xFFF2F4F7;
  chip->setGeometry(40, 100, 240, 44);
  Label(chip, value, {12, 10, 180, 24});
}

// A pair's title as the pair screens lay it: base name, slash, counter name.
void PairRow(QWidget& form, const QString& base, const QString& counter) {
  auto* row = new QWidget(&form);
  row->setGeometry(20, 100, 306, 30);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(0);
  line->addWidget(new TKitLabel(base));
  line->addWidget(new TPairSlash(kTypeButton, 0xFF293340));
  line->addWidget(new TKitLabel(counter));
  line->addStretch();
}

// A sheet's header 40 high: its title across the whole row, or beside the
// close button in a column of its own.
void SheetHeader(QWidget& form, bool ownColumn) {
  QWidget* header = Bar(&form, {0, 300, 346, 40}, "topBar");
  auto* close = new TClickRectangle(header);
  close->FillColor = 0;
  close->setProperty("ztRole", "sheetClose");
  close->setGeometry(10, 0, 40, 40);
  QLabel* title = Label(header, "Choose a token", ownColumn ? QRect(60, 0, 226, 40) : QRect(0, 0, 346, 40));
  title->setAlignment(Qt::AlignCenter);
  title->setProperty("ztRole", "sheetTitle");
}

// A top bar 56 high with a back button 90 wide and its caption in the
// middle column, as wide as `middle`.
void TitleBar(QWidget& form, const QString& caption, int middle) {
  QWidget* bar = Bar(&form, {0, 40, 346, 56}, "topBar");
  auto* back = new TClickRectangle(bar);
  back->FillColor = 0;
  back->setGeometry(8, 8, 90, 40);
  QLabel* title = Wrapping(bar, caption, (346 - middle) / 2, 8, middle);
  title->setAlignment(Qt::AlignCenter);
}

// A heading with its value under it.
void Heading(QWidget& form, const QString& value) {
  Label(&form, "Transaction hash", {20, 100, 300, 22});
  Label(&form, value, {20, 124, 300, 22});
}

// A small filled shape, as the kit draws its icons.
void Icon(QWidget* parent, QRect place) {
  auto* icon = new TPath(parent);
  icon->Data.addEllipse(QRectF(2, 2, 20, 20));
  icon->FillColor = 0xFF6B7F9D;
  icon->setGeometry(place);
}

// A disc of 80 px at the top of a card, and the card's title at `titleTop`.
void TitleUnderDisc(QWidget& form, int titleTop) {
  auto* disc = new TRectangle(&form);
  disc->FillColor = 0xFF1167E7;
  disc->XRadius = disc->YRadius = 40;
  disc->setGeometry(133, 100, 80, 80);
  Label(&form, "Do you want delete this NFT?", {20, titleTop, 306, 24});
}

// A statistic's row: its caption on the left, its figure `width` wide on
// the right.
void Statistic(QWidget& form, TFitContext& context, int width) {
  context.OwnTexts.insert("Last price");
  auto* row = new QWidget(&form);
  row->setGeometry(20, 100, 306, 40);
  Label(row, "Last price", {0, 0, 300 - width, 20});
  auto* figure = new TFigureLabel("98765.98765432 TRON_USDT", 12, kTypeFloor, row);
  figure->setAlignment(Qt::AlignRight);
  figure->setGeometry(306 - width, 0, width, figure->heightForWidth(width));
}

// A row of a table, two values a line: the side and the date, then the
// price and the volume.
class TTradeItem : public QWidget {
 public:
  explicit TTradeItem(QWidget* parent) : QWidget(parent) {
    setGeometry(20, 140, 306, 40);
    Label(this, "Buy", {0, 0, 100, 20});
    Label(this, "15/03/2023", {206, 0, 100, 20})->setAlignment(Qt::AlignRight);
    Label(this, "98765.98", {0, 20, 100, 20});
    Label(this, "123456.12", {206, 20, 100, 20})->setAlignment(Qt::AlignRight);
  }
};

// Four heads over a trade row: on one line (close together when `tight`),
// or on two as the row's values stand.
void TradeTable(QWidget& form, const std::vector<QString>& heads, int lines, bool tight = false) {
  for (size_t i = 0; i < heads.size(); ++i) {
    QRect place;
    if (lines == 1) {
      place = tight && i == 0 ? QRect(20, 116, 36, 20) : QRect(20 + 80 * static_cast<int>(i), 116, 66, 20);
      if (tight && i == 1) place = QRect(58, 116, 60, 20);
    } else {
      place = QRect(i % 2 == 0 ? 20 : 226, i < 2 ? 96 : 116, 100, 20);
    }
    QLabel* head = Label(&form, heads[i], place);
    if (lines == 2 && i % 2 == 1) head->setAlignment(Qt::AlignRight);
  }
  auto* rows = new QWidget(&form);
  rows->setGeometry(0, 0, 346, 614);
  new TTradeItem(rows);
}

const TFitCase kCases[] = {
    {"a figure in a label wide enough",
     [](QWidget& form, TFitContext&) {
       Label(&form, "123456789.12345678 QVX", {10, 100, 320, 24});
     },
     std::nullopt},
    {"a figure elided by its label",
     [](QWidget& form, TFitContext&) {
       Label(&form, "123456789.12345678 QVX", {10, 100, 90, 24});
     },
     TFitRule::FigureCut, "123456789.12345678"},
    {"a marked figure elided after its number",
     [](QWidget& form, TFitContext&) {
       Label(&form, "12 QVX of a rather long balance text", {10, 100, 90, 24})
           ->setProperty("ztRole", "figure");
     },
     TFitRule::FigureCut, "12 QVX"},
    {"a figure whose unit is elided",
     [](QWidget& form, TFitContext&) {
       Label(&form, "2345.5 / 123456789.12345678 QVX", {10, 100, 225, 24});
     },
     TFitRule::FigureCut, "123456789.12345678"},
    {"a long name elided (names may be)",
     [](QWidget& form, TFitContext&) {
       Label(&form, "A vendor with a rather long name", {10, 100, 90, 24});
     },
     std::nullopt},
    {"our own text elided",
     [](QWidget& form, TFitContext& context) {
       context.OwnTexts.insert("Save a copy of the private key");
       Label(&form, "Save a copy of the private key", {10, 100, 90, 24});
     },
     TFitRule::TextCut, "Save a copy"},
    {"our own text elided inside marks a screen put around it",
     [](QWidget& form, TFitContext& context) {
       context.OwnTexts.insert("Quantity traded");
       Label(&form, " / Quantity traded:", {10, 100, 60, 24});
     },
     TFitRule::TextCut, "Quantity"},
    {"a figure wrapped inside the number",
     [](QWidget& form, TFitContext&) { Wrapping(&form, "Sum 123456789.1234567891234 QVX", 10, 100, 120); },
     TFitRule::FigureCut, "Sum 1234"},
    {"figures wrapped whole between them",
     [](QWidget& form, TFitContext&) {
       Wrapping(&form, "1234.5 QVX 6789.25 JXT 1200.75 NUBX", 10, 100, 120);
     },
     std::nullopt},
    {"a price cut inside its field",
     [](QWidget& form, TFitContext&) {
       Field(form, "98765.4321", {10, 100, 50, 30});
     },
     TFitRule::FigureCut, "98765.4321"},
    {"a price whole in its field",
     [](QWidget& form, TFitContext&) {
       Field(form, "98765.4321", {10, 100, 200, 30});
     },
     std::nullopt},
    {"the primary action in view",
     [](QWidget& form, TFitContext& context) {
       context.PrimaryCaptions = {"Create"};
       Button(&form, "Create", {20, 500, 306, 48});
     },
     std::nullopt},
    {"the primary action sliced by the bottom edge",
     [](QWidget& form, TFitContext& context) {
       context.PrimaryCaptions = {"Create"};
       Button(&form, "Create", {20, 590, 306, 48});
     },
     TFitRule::PrimaryHidden, "Create", TFitRule::Outside},
    {"the primary action under the tab bar",
     [](QWidget& form, TFitContext&) {
       Bar(&form, {0, 560, 346, 54}, "tabBar");
       Button(&form, "Buy ZBTC", {20, 530, 306, 48})->setProperty("ztRole", "primaryAction");
     },
     TFitRule::PrimaryHidden, "Buy ZBTC", TFitRule::Covered},
    {"the primary action below the fold of a scroll box",
     [](QWidget& form, TFitContext& context) {
       context.PrimaryCaptions = {"Send"};
       QWidget* content = ScrollContent(&form, {0, 0, 346, 614}, 900);
       Label(content, "Amount", {20, 20, 200, 24});
       Button(content, "Send", {20, 800, 306, 48});
     },
     TFitRule::PrimaryHidden, "Send"},
    {"the primary action in a pinned bar over a long form",
     [](QWidget& form, TFitContext& context) {
       context.PrimaryCaptions = {"Send"};
       Label(ScrollContent(&form, {0, 0, 346, 530}, 900), "Amount", {20, 20, 200, 24});
       Button(Bar(&form, {0, 530, 346, 84}, "actionBar"), "Send", {20, 18, 306, 48});
     },
     std::nullopt},
    {"an action bar that scrolls with the content",
     [](QWidget& form, TFitContext&) {
       QWidget* content = ScrollContent(&form, {0, 0, 346, 614}, 900);
       Label(content, "Amount", {20, 20, 200, 24});
       Bar(content, {0, 400, 346, 84}, "actionBar");
     },
     TFitRule::PrimaryHidden, "QWidget"},
    {"no control with the registered caption",
     [](QWidget& form, TFitContext& context) {
       context.PrimaryCaptions = {"Create"};
       Button(&form, "Continue", {20, 500, 306, 48});
     },
     TFitRule::PrimaryHidden, "window"},
    {"two labels side by side",
     [](QWidget& form, TFitContext&) {
       Label(&form, "Amount", {10, 100, 100, 24});
       Label(&form, "Price", {120, 100, 100, 24});
     },
     std::nullopt},
    {"two labels over each other",
     [](QWidget& form, TFitContext&) {
       Label(&form, "Amount", {10, 100, 100, 24});
       Label(&form, "Price", {30, 104, 100, 24});
     },
     TFitRule::Overlap, "Amount"},
    {"two labels of one line with no gap between them",
     [](QWidget& form, TFitContext&) {
       Label(&form, "Buy", {10, 100, 60, 24})->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
       Label(&form, "Sell", {70, 100, 60, 24});
     },
     TFitRule::Overlap, "Buy"},
    {"a text under a button drawn over it",
     [](QWidget& form, TFitContext&) {
       Label(&form, "Your balance", {20, 300, 200, 24});
       auto* veil = new TClickRectangle(&form);
       veil->FillColor = 0xFFEEEEEE;
       veil->setGeometry(10, 290, 80, 44);
     },
     TFitRule::Overlap, "Your balance"},
    {"a transparent hit area over a text",
     [](QWidget& form, TFitContext&) {
       Label(&form, "Your balance", {20, 300, 200, 24});
       auto* area = new TClickRectangle(&form);
       area->FillColor = 0;
       area->setGeometry(10, 290, 300, 44);
     },
     std::nullopt},
    {"a text cut by the tab bar",
     [](QWidget& form, TFitContext&) {
       Bar(&form, {0, 560, 346, 54}, "tabBar");
       Label(&form, "Node status", {20, 550, 200, 24});
     },
     TFitRule::Covered, "Node status"},
    {"a raw format placeholder",
     [](QWidget& form, TFitContext&) {
       Label(&form, "%s balance", {10, 100, 200, 24});
     },
     TFitRule::Placeholder, "%s balance"},
    {"a value shown as \"none\"",
     [](QWidget& form, TFitContext&) {
       Label(&form, "none", {10, 100, 200, 24});
     },
     TFitRule::Placeholder, "none"},
    {"a value left out of a sentence",
     [](QWidget& form, TFitContext&) {
       Label(&form, "A minimum balance of 10  is required", {10, 100, 330, 24});
     },
     TFitRule::Placeholder, "minimum"},
    {"a lone slash as a title",
     [](QWidget& form, TFitContext&) {
       Label(&form, " / ", {10, 100, 200, 24});
     },
     TFitRule::Placeholder, "/"},
    {"an axis label with a raw prefix",
     [](QWidget& form, TFitContext&) {
       Label(&form, "t15000", {10, 100, 200, 24});
     },
     TFitRule::Placeholder, "t15000"},
    {"a pair of tickers",
     [](QWidget& form, TFitContext&) {
       Label(&form, "ZBTC / TRON_USDT", {10, 100, 300, 24});
     },
     std::nullopt},
    {"English left under Russian",
     [](QWidget& form, TFitContext& context) {
       context.Russian = true;
       Label(&form, QString::fromUtf8("Быстрый доступ Quick Access"), {10, 100, 330, 24});
     },
     TFitRule::LatinInRussian, "Quick Access"},
    {"tickers, units, data and an address under Russian",
     [](QWidget& form, TFitContext& context) {
       context.Russian = true;
       AddDataWords(context.DataWords, "Wwwwwww");
       Label(&form, QString::fromUtf8("Баланс 12 QVX, 3 Mb, Wwwwwww"), {10, 100, 330, 24});
       Label(&form, "ZT7fJq2bX9mLk3VtWc8RyHs4NpDa6GeUo1iQzE5", {10, 140, 330, 24});
     },
     std::nullopt},
    {"English copy under English",
     [](QWidget& form, TFitContext&) {
       Label(&form, "Quick Access", {10, 100, 330, 24});
     },
     std::nullopt},
    {"a US date under Russian",
     [](QWidget& form, TFitContext& context) {
       context.Russian = true;
       Label(&form, "12/19/25", {10, 100, 200, 24});
     },
     TFitRule::ForeignDate, "12/19/25"},
    {"an English month under Russian",
     [](QWidget& form, TFitContext& context) {
       context.Russian = true;
       Label(&form, "15 Mar 2023", {10, 100, 200, 24});
     },
     TFitRule::ForeignDate, "15 Mar"},
    {"a month-first date under Russian",
     [](QWidget& form, TFitContext& context) {
       context.Russian = true;
       Label(&form, "12.19.2025", {10, 100, 200, 24});
     },
     TFitRule::ForeignDate, "12.19.2025"},
    {"a Russian date under Russian",
     [](QWidget& form, TFitContext& context) {
       context.Russian = true;
       Label(&form, QString::fromUtf8("19.12.2025, 15 марта 2023"), {10, 100, 300, 24});
     },
     std::nullopt},
    {"a date the date writer does not write",
     [](QWidget& form, TFitContext&) {
       Label(&form, "12/09/25 23:58:33", {10, 100, 200, 24});
       Label(&form, "Dec 09, 23:58", {10, 200, 200, 24});
       Label(&form, "09.12.2025", {10, 300, 200, 24});
     },
     TFitRule::ForeignDate, "TKitLabel"},
    {"dates as the date writer writes them and the clock",
     [](QWidget& form, TFitContext&) {
       Label(&form, "09/12/2025 23:58:33", {10, 100, 200, 24});
       Label(&form, "5 March 09:07", {10, 200, 200, 24});
     },
     std::nullopt},
    {"an empty list without an empty-state",
     [](QWidget& form, TFitContext&) {
       ScrollContent(&form, {0, 100, 346, 400}, 400);
     },
     TFitRule::EmptyList, "QScrollArea"},
    {"an empty list with its empty-state",
     [](QWidget& form, TFitContext&) {
       ScrollContent(&form, {0, 100, 346, 400}, 400);
       Label(&form, "No transactions yet", {20, 250, 306, 24})->setProperty("ztRole", "emptyState");
     },
     std::nullopt},
    {"a list with a row",
     [](QWidget& form, TFitContext&) {
       Label(ScrollContent(&form, {0, 100, 346, 400}, 400), "1234.5 QVX", {20, 20, 306, 24});
     },
     std::nullopt},
    {"an empty box in a list",
     [](QWidget& form, TFitContext&) {
       auto* box = new TRectangle(ScrollContent(&form, {0, 100, 346, 400}, 400));
       box->FillColor = 0xFFEEEEEE;
       box->setGeometry(20, 20, 306, 200);
     },
     TFitRule::EmptyList, "QScrollArea"},
    {"marks in place of a value",
     [](QWidget& form, TFitContext&) {
       Label(&form, "- -", {10, 100, 200, 24});
       Label(&form, "/", {10, 200, 200, 24});
     },
     TFitRule::Placeholder, "TKitLabel"},
    {"the dash of a value there is none of yet",
     [](QWidget& form, TFitContext&) {
       Label(&form, QString(QChar(0x2014)), {10, 100, 200, 24});
     },
     std::nullopt},
    {"an address cut to its ends",
     [](QWidget& form, TFitContext&) {
       Label(&form, "ZT...W", {10, 100, 200, 24});
     },
     TFitRule::Placeholder, "ZT...W"},
    {"an address with six characters each side",
     [](QWidget& form, TFitContext&) {
       Label(&form, QString::fromUtf8("ZT7fJq\u2026GeUo1i"), {10, 100, 200, 24});
     },
     std::nullopt},
    {"an empty chip before its data came", [](QWidget& form, TFitContext&) { Chip(form, {}); }, std::nullopt},
    {"an empty chip after its data came",
     [](QWidget& form, TFitContext& context) {
       context.DataCame = true;
       Chip(form, {});
     },
     TFitRule::Placeholder, "TRectangle"},
    {"a chip with its value",
     [](QWidget& form, TFitContext& context) {
       context.DataCame = true;
       Chip(form, "ZT7fJq...GeUo1i");
     },
     std::nullopt},
    {"a kit list without rows",
     [](QWidget& form, TFitContext&) {
       QWidget* content = ScrollContent(&form, {0, 100, 346, 400}, 400);
       (new TStackViewFrame(content))->setGeometry(0, 0, 346, 400);
       (new TRecyclerViewFrame(content))->setGeometry(0, 0, 346, 400);
     },
     TFitRule::EmptyList, "QScrollArea"},
    {"a sheet's close button over its title", [](QWidget& form, TFitContext&) { SheetHeader(form, false); },
     TFitRule::CloseOverTitle, "TClickRectangle"},
    {"a sheet's close button in a column of its own",
     [](QWidget& form, TFitContext&) { SheetHeader(form, true); }, std::nullopt},
    {"a figure that may shrink below the type floor",
     [](QWidget& form, TFitContext&) {
       (new TFigureLabel("1234.5 QVX", 13, kTypeFloor - 1, &form))->setGeometry(10, 100, 300, 24);
     },
     TFitRule::FigureFloor, "1234.5 QVX"},
    {"an empty figure label that may shrink below the type floor",
     [](QWidget& form, TFitContext&) {
       (new TFigureLabel({}, 13, kTypeFloor - 2, &form))->setGeometry(10, 100, 300, 24);
     },
     TFitRule::FigureFloor, "TFigureLabel"},
    {"a pair's slash between its two names",
     [](QWidget& form, TFitContext&) { PairRow(form, "ZBTC", "NUBX"); }, std::nullopt},
    {"a pair's slash with no names", [](QWidget& form, TFitContext&) { PairRow(form, {}, {}); },
     TFitRule::Placeholder, "TPairSlash"},
    {"a pair's slash with one name", [](QWidget& form, TFitContext&) { PairRow(form, "ZBTC", {}); },
     TFitRule::Placeholder, "TPairSlash"},
    {"an address wider than its wrapped label",
     [](QWidget& form, TFitContext&) {
       Wrapping(&form, "Send to ZT7Q2M9XK4R8VB3N6PW5HC1JD0FGLSAEZT7Q2M9XK4R8VB3N6PW5", 10, 100, 200);
     },
     TFitRule::TextCut, "ZT7Q2M9XK4R8VB3N6PW5"},
    {"an amount and an address wider than their wrapped label",
     [](QWidget& form, TFitContext&) {
       Wrapping(&form, "Send 1234.5 QVX to ZT7Q2M9XK4R8VB3N6PW5HC1JD0FGLSAEZT7Q2M9XK4R8VB3N6PW5", 10, 100,
                200);
     },
     TFitRule::TextCut, "ZT7Q2M9XK4R8VB3N6PW5"},
    {"the address in a label that breaks it",
     [](QWidget& form, TFitContext&) {
       auto* label =
           new TBreakingLabel("Send to ZT7Q2M9XK4R8VB3N6PW5HC1JD0FGLSAEZT7Q2M9XK4R8VB3N6PW5", &form);
       SetWidgetFontSize(label, 14);
       label->resize(200, label->heightForWidth(200));
       label->move(10, 100);
     },
     std::nullopt},
    {"a carousel with its later pages beside the view",
     [](QWidget& form, TFitContext&) {
       auto* slider = new TSliderFrame(&form);
       slider->setGeometry(0, 100, 346, 225);
       for (const char* name : {"NUBX Wallet", "JXT Wallet", "QVX Wallet"}) {
         auto* page = new QWidget;
         page->resize(316, 217);
         Label(page, name, {20, 20, 200, 24});
         slider->AddControl(page);
       }
       slider->DoRealign();
     },
     std::nullopt},
    {"a carousel page taller than its slider",
     [](QWidget& form, TFitContext&) {
       auto* slider = new TSliderFrame(&form);
       slider->setGeometry(0, 100, 346, 225);
       auto* page = new QWidget;
       page->resize(316, 217);
       Label(page, "QVX Wallet", {20, 200, 200, 24});
       slider->AddControl(page);
       slider->DoRealign();
     },
     TFitRule::Outside, "QVX Wallet"},
    {"a figure that shrinks to the type floor",
     [](QWidget& form, TFitContext&) {
       (new TFigureLabel("1234.5 QVX", 13, kTypeFloor, &form))->setGeometry(10, 100, 300, 24);
     },
     std::nullopt},
    {"a title that wraps while the bar has room for it",
     [](QWidget& form, TFitContext&) { TitleBar(form, "Network initialisation", 100); }, TFitRule::TitleWrap,
     "Network initialisation"},
    {"a title on one line",
     [](QWidget& form, TFitContext&) { TitleBar(form, "Network initialisation", 220); }, std::nullopt},
    {"a title too long for the bar wraps",
     [](QWidget& form, TFitContext&) {
       TitleBar(form, "The initialisation of a network with a long name", 200);
     },
     std::nullopt},
    {"a native check box",
     [](QWidget& form, TFitContext&) { (new QCheckBox(&form))->setGeometry(20, 100, 20, 20); },
     TFitRule::DesktopWidget, "QCheckBox"},
    {"a check box in the kit's style",
     [](QWidget& form, TFitContext&) {
       auto* box = new QCheckBox(&form);
       box->setStyleSheet("QCheckBox::indicator { width: 18px; height: 18px; }");
       box->setGeometry(20, 100, 24, 24);
     },
     std::nullopt},
    {"a combo box",
     [](QWidget& form, TFitContext&) { (new QComboBox(&form))->setGeometry(20, 100, 200, 30); },
     TFitRule::DesktopWidget, "QComboBox"},
    {"a choice and a date in the kit's field style",
     [](QWidget& form, TFitContext&) {
       (new TKitChoice(&form))->setGeometry(20, 100, 200, 40);
       (new TKitDate(&form))->setGeometry(20, 150, 200, 40);
     },
     std::nullopt},
    {"a native framed field",
     [](QWidget& form, TFitContext&) { (new QLineEdit(&form))->setGeometry(20, 100, 300, 40); },
     TFitRule::DesktopWidget, "QLineEdit"},
    {"a frameless field on the kit's surface",
     [](QWidget& form, TFitContext&) {
       Field(form, {}, {20, 100, 300, 40});
     },
     std::nullopt},
    {"a value still loading after its data came",
     [](QWidget& form, TFitContext& context) {
       context.DataCame = true;
       Heading(form, "Loading...");
     },
     TFitRule::StillLoading, "Loading"},
    {"a heading over a blank value",
     [](QWidget& form, TFitContext& context) {
       context.OwnTexts.insert("Transaction hash");
       Heading(form, {});
     },
     TFitRule::StillLoading, "Transaction hash"},
    {"a date never given, written as day zero",
     [](QWidget& form, TFitContext&) {
       Label(&form, "30/12/1899 00:00:00", {10, 100, 200, 24});
     },
     TFitRule::StillLoading, "1899"},
    {"a heading over a dash before its data",
     [](QWidget& form, TFitContext& context) {
       context.OwnTexts.insert("Transaction hash");
       Heading(form, QString(QChar(0x2014)));
     },
     std::nullopt},
    {"a size in megabits",
     [](QWidget& form, TFitContext&) {
       Label(&form, "12 Mb of 100 GB", {10, 100, 300, 24});
     },
     TFitRule::SizeUnit, "12 Mb"},
    {"sizes in one style",
     [](QWidget& form, TFitContext&) {
       Label(&form, "12 MB of 100 GB", {10, 100, 300, 24});
     },
     std::nullopt},
    // What the pinned area or the window's edge may not cut.
    {"a second button cut by the fold above the pinned bar",
     [](QWidget& form, TFitContext&) {
       QWidget* content = ScrollContent(&form, {0, 0, 346, 530}, 900);
       Button(content, "Share", {20, 500, 306, 48});
       Button(Bar(&form, {0, 530, 346, 84}, "actionBar"), "Send", {20, 18, 306, 48});
     },
     TFitRule::ActionCut, "Share"},
    {"a second button wholly below the fold",
     [](QWidget& form, TFitContext&) {
       QWidget* content = ScrollContent(&form, {0, 0, 346, 530}, 900);
       Label(content, "Amount", {20, 20, 200, 24});
       Button(content, "Share", {20, 560, 306, 48});
       Button(Bar(&form, {0, 530, 346, 84}, "actionBar"), "Send", {20, 18, 306, 48});
     },
     std::nullopt},
    {"a button cut by the window's edge",
     [](QWidget& form, TFitContext&) {
       Button(&form, "Back", {-20, 100, 80, 40});
     },
     TFitRule::ActionCut, "Back", TFitRule::Outside},
    {"a fee line whose value the fold cuts",
     [](QWidget& form, TFitContext& context) {
       context.TotalCaptions = {"Fee"};
       QWidget* content = ScrollContent(&form, {0, 0, 346, 530}, 900);
       Label(content, "Fee:", {20, 490, 100, 24});
       Label(content, "0.25 QVX", {20, 516, 200, 24});
     },
     TFitRule::ActionCut, "Fee:"},
    {"a fee field whose balance line the fold cuts",
     [](QWidget& form, TFitContext& context) {
       context.TotalCaptions = {"Fee"};
       QWidget* content = ScrollContent(&form, {0, 0, 346, 510}, 900);
       Label(content, "Fee", {20, 430, 100, 24});
       // The kit's fields are frameless edits on its rounded surface.
       auto* field = new QLineEdit(content);
       field->setFrame(false);
       field->setGeometry(20, 456, 306, 40);
       Label(content, "Balance 5.25 ETH", {20, 500, 306, 18});
     },
     TFitRule::ActionCut, "Fee"},
    {"a fee line whole above the fold",
     [](QWidget& form, TFitContext& context) {
       context.TotalCaptions = {"Fee"};
       QWidget* content = ScrollContent(&form, {0, 0, 346, 530}, 900);
       Label(content, "Fee:", {20, 470, 100, 24});
       Label(content, "0.25 QVX", {20, 496, 200, 24});
     },
     std::nullopt},
    // One drawn element over another.
    {"a sheet whose edge cuts an icon of the form's header",
     [](QWidget& form, TFitContext&) {
       Icon(&form, {300, 80, 24, 24});
       Bar(&form, {0, 92, 346, 522}, "sheet");
     },
     TFitRule::DrawnOver, "path icon"},
    {"a sheet under the form's header",
     [](QWidget& form, TFitContext&) {
       Icon(&form, {300, 80, 24, 24});
       Bar(&form, {0, 110, 346, 504}, "sheet");
     },
     std::nullopt},
    {"a kit box on its veil whose edge crosses an icon of the form",
     [](QWidget& form, TFitContext&) {
       Icon(&form, {300, 80, 24, 24});
       auto* veil = new TKitDialog("", "Confirmation", "Send it?", false, nullptr);
       veil->setParent(&form);
       static_cast<QGraphicsOpacityEffect*>(veil->graphicsEffect())->setOpacity(1);
       veil->setGeometry(form.rect());
       veil->Frame()->setGeometry(0, 92, 346, 300);
       veil->Frame()->show();
       veil->show();
     },
     std::nullopt},
    {"a drawer on its veil whose edge crosses an icon of the form",
     [](QWidget& form, TFitContext&) {
       Icon(&form, {300, 80, 24, 24});
       auto* drawer = new TPickerViewFrame(&form);
       drawer->setGeometry(form.rect());
       drawer->MultiView1->setGeometry(0, 92, 346, 522);
       drawer->MultiView1->show();
       drawer->show();
     },
     std::nullopt},
    {"a disc drawn across a title", [](QWidget& form, TFitContext&) { TitleUnderDisc(form, 150); },
     TFitRule::DrawnOver, "Do you want"},
    {"a disc above its title", [](QWidget& form, TFitContext&) { TitleUnderDisc(form, 190); }, std::nullopt},
    {"two icons across each other",
     [](QWidget& form, TFitContext&) {
       Icon(&form, {300, 80, 24, 24});
       Icon(&form, {310, 90, 24, 24});
     },
     TFitRule::DrawnOver, "path icon"},
    // Figures and tables that read apart.
    {"a statistic whose unit wraps onto a line of its own",
     [](QWidget& form, TFitContext& context) { Statistic(form, context, 150); }, TFitRule::TableAstray,
     "98765.98765432"},
    {"a statistic on one line beside its caption",
     [](QWidget& form, TFitContext& context) { Statistic(form, context, 200); }, std::nullopt},
    {"a table's values on two lines under heads on one",
     [](QWidget& form, TFitContext&) {
       TradeTable(form, {"Type", "Price", "Volume", "Date"}, 1);
     },
     TFitRule::TableAstray, "TTradeItem"},
    {"a table's values under heads on their lines",
     [](QWidget& form, TFitContext&) {
       TradeTable(form, {"Type", "Date", "Price", "Volume"}, 2);
     },
     std::nullopt},
    {"two heads of a table that run together",
     [](QWidget& form, TFitContext&) {
       TradeTable(form, {"Type", "Price", "Volume", "Date"}, 1, true);
     },
     TFitRule::TableAstray, ""},
    {"a text box under a style for line edits only",
     [](QWidget& form, TFitContext&) { StyledTextBox(form, "QLineEdit { border-radius: 8px; }"); },
     TFitRule::DesktopWidget, "QPlainTextEdit"},
    {"a text box under a style for text boxes",
     [](QWidget& form, TFitContext&) {
       StyledTextBox(form, "QLineEdit, QPlainTextEdit:focus { border-radius: 8px; }");
     },
     std::nullopt},
    // Prompts inside their fields.
    {"a prompt wider than its field",
     [](QWidget& form, TFitContext&) { PromptedField(form, "Введите адрес электронной почты", ""); },
     TFitRule::PromptCut, "QLineEdit"},
    {"a prompt that fits beside no icon but not beside one",
     [](QWidget& form, TFitContext&) { PromptedField(form, "name@example.com.ru", "", true); },
     TFitRule::PromptCut, "QLineEdit"},
    {"a prompt that fits its field", [](QWidget& form, TFitContext&) { PromptedField(form, "E-mail", ""); },
     std::nullopt},
    {"a long prompt of a field typed into (it is not shown)",
     [](QWidget& form, TFitContext&) {
       PromptedField(form, "Введите адрес электронной почты", "ann@mail.io");
     },
     std::nullopt},
    {"a count badge on its icon's corner",
     [](QWidget& form, TFitContext&) {
       Icon(&form, {100, 100, 56, 56});
       auto* badge = new TRectangle(&form);
       badge->setProperty("ztRole", "badge");
       badge->setGeometry(140, 96, 27, 27);
       Label(badge, "2", badge->rect());
     },
     std::nullopt},
    {"a status tick on a picture's corner",
     [](QWidget& form, TFitContext&) {
       Icon(&form, {100, 100, 56, 56});
       Icon(&form, {140, 140, 24, 24});
     },
     std::nullopt},
};

class FitChecks : public testing::TestWithParam<TFitCase> {};

TEST_P(FitChecks, EachRuleFiresOnItsFaultAndOnlyThere) {
  const TFitCase& fit = GetParam();
  QWidget form;
  form.resize(346, 614);
  TFitContext context;
  fit.Build(form, context);
  form.show();
  QApplication::processEvents();
  std::string listed;
  for (const TFitFault& fault : FitFaults(&form, context))
    listed += std::string("\n  ") + FitRuleName(fault.Rule) + ": " + fault.Widget + " " + fault.Detail;
  const std::vector<TFitFault> faults = FitFaults(&form, context);
  if (!fit.Fires) {
    EXPECT_TRUE(faults.empty()) << fit.Name << listed;
    return;
  }
  ASSERT_FALSE(faults.empty()) << fit.Name << ": the rule \"" << FitRuleName(*fit.Fires) << "\" is silent";
  bool fired = false;
  for (const TFitFault& fault : faults) {
    EXPECT_TRUE(fault.Rule == *fit.Fires || fault.Rule == fit.Also) << fit.Name << listed;
    EXPECT_NE(fault.Widget.find(fit.Widget), std::string::npos) << fit.Name << listed;
    fired = fired || fault.Rule == *fit.Fires;
  }
  EXPECT_TRUE(fired) << fit.Name << listed;
}

INSTANTIATE_TEST_SUITE_P(Rules, FitChecks, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TFitCase>& info) {
                           std::string name;
                           for (const char* c = info.param.Name; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c)) != 0) name += *c;
                           return name;
                         });

}  // namespace
