// The keyboard and screen-reader walk on small windows: each rule fires on a
// control that breaks it and stays silent on its sound neighbour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>

#include "AccessWalk.h"
#include "UI.ControlNames.h"
#include "UI.KitButton.h"
#include "UI.ReadingOrder.h"

namespace {

struct TWalkCase {
  const char* Name;
  std::function<void(QWidget& form)> Build;
  std::optional<TAccessRule> Fires;  // nullopt: the window has no fault at all
  const char* Widget = "";           // a piece of the faulty control's description
  bool Russian = false;
  // The Tab order pass links nothing: Tab goes round the controls as made.
  bool ChainAsMade = false;
};

void PrintTo(const TWalkCase& walk, std::ostream* out) { *out << walk.Name; }

QPushButton* Button(QWidget& form, const QString& caption, QRect place) {
  auto* button = new QPushButton(caption, &form);
  button->setObjectName(caption.isEmpty() ? QStringLiteral("bare") : caption);
  button->setGeometry(place);
  return button;
}

// A column or any other group of controls.
QWidget* Group(QWidget& form, QRect place) {
  auto* group = new QWidget(&form);
  group->setGeometry(place);
  return group;
}

// A list's item that clicks by its own mouse handler alone.
class TListItem final : public QWidget {
 public:
  using QWidget::QWidget;
};

// A button that lets Space pass by.
class TDeafButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

QLineEdit* Field(QWidget& form, const QString& prompt, QRect place) {
  auto* edit = new QLineEdit(&form);
  edit->setObjectName(QStringLiteral("field"));
  SetPrompt(edit, prompt);
  edit->setGeometry(place);
  return edit;
}

const TWalkCase kCases[] = {
    {"a named button",
     [](QWidget& form) {
       Button(form, "Send", {10, 10, 100, 40});
     },
     std::nullopt},
    {"a kit button named by its caption",
     [](QWidget& form) {
       auto* button = new TClickRectangle(&form);
       button->setGeometry(10, 10, 100, 40);
       new QLabel(QStringLiteral("Send"), button);
     },
     std::nullopt},
    {"a clickable that is no control",
     [](QWidget& form) {
       auto* bare = new TListItem(&form);
       bare->setObjectName(QStringLiteral("bare"));
       bare->setGeometry(10, 10, 100, 40);
     },
     TAccessRule::ClickRole, "TListItem"},
    {"an icon button without a name",
     [](QWidget& form) {
       Button(form, "", {10, 10, 40, 40});
     },
     TAccessRule::ClickName, "bare"},
    {"a button named in English under Russian",
     [](QWidget& form) {
       Button(form, "Send", {10, 10, 100, 40});
     },
     TAccessRule::ClickName, "Send", true},
    {"a button named in Russian",
     [](QWidget& form) {
       Button(form, QString::fromUtf8("Отправить QVX"), {10, 10, 140, 40});
     },
     std::nullopt, "", true},
    {"a button named by data under Russian",
     [](QWidget& form) {
       Button(form, QString::fromUtf8("Создать контракт payments"), {10, 10, 300, 40})
           ->setProperty("ztRole", "data");
     },
     std::nullopt, "", true},
    {"a button Tab passes by",
     [](QWidget& form) {
       Button(form, "Send", {10, 10, 100, 40})->setFocusPolicy(Qt::ClickFocus);
     },
     TAccessRule::TabReach, "Send"},
    {"a disabled button Tab passes by",
     [](QWidget& form) {
       QPushButton* send = Button(form, "Send", {10, 10, 100, 40});
       send->setFocusPolicy(Qt::ClickFocus);
       send->setEnabled(false);
     },
     std::nullopt},
    {"a button under a veil Tab passes by",
     [](QWidget& form) {
       Button(form, "Send", {10, 10, 100, 40})->setFocusPolicy(Qt::ClickFocus);
       auto* veil = new QWidget(&form);
       veil->setGeometry(form.rect());
     },
     std::nullopt},
    {"a lower button reached first",
     [](QWidget& form) {
       Button(form, "Below", {10, 100, 100, 40});
       Button(form, "Above", {10, 10, 100, 40});
     },
     TAccessRule::TabOrder, "Below", false, true},
    {"a right button reached first",
     [](QWidget& form) {
       Button(form, "Right", {200, 10, 100, 40});
       Button(form, "Left", {10, 10, 100, 40});
     },
     TAccessRule::TabOrder, "Right", false, true},
    {"buttons reached in reading order",
     [](QWidget& form) {
       Button(form, "Above", {10, 10, 100, 40});
       Button(form, "Right", {200, 10, 100, 40});
       Button(form, "Below", {10, 100, 100, 40});
     },
     std::nullopt},
    {"a column left before it is read whole",
     [](QWidget& form) {
       QWidget* entry = Group(form, {0, 100, 150, 300});
       QWidget* book = Group(form, {150, 100, 196, 300});
       QPushButton* price = Button(*entry, "Price", {10, 40, 130, 30});
       Button(*entry, "Total", {10, 200, 130, 30});
       QPushButton* row = Button(*book, "Row", {0, 60, 196, 20});
       // Chained by the screen row by row, over the reading order.
       form.show();
       QApplication::processEvents();
       QWidget::setTabOrder(price, row);
     },
     TAccessRule::TabOrder, "Row"},
    {"columns read one after the other",
     [](QWidget& form) {
       QWidget* entry = Group(form, {0, 100, 150, 300});
       QWidget* book = Group(form, {150, 100, 196, 300});
       Button(*entry, "Price", {10, 40, 130, 30});
       Button(*entry, "Total", {10, 200, 130, 30});
       Button(*book, "Row", {0, 60, 196, 20});
     },
     std::nullopt},
    {"a button Space does not put down",
     [](QWidget& form) {
       auto* deaf = new TDeafButton(QStringLiteral("Send"), &form);
       deaf->setObjectName(QStringLiteral("deaf"));
       deaf->setGeometry(10, 10, 100, 40);
     },
     TAccessRule::KeyActivate, "deaf"},
    {"links the keyboard does not reach",
     [](QWidget& form) {
       auto* label = new QLabel(QStringLiteral("Read <a href=\"terms\">the terms</a>"), &form);
       label->setObjectName(QStringLiteral("terms"));
       label->setGeometry(10, 10, 300, 30);
       label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
     },
     TAccessRule::KeyActivate, "terms"},
    {"a field without label or prompt",
     [](QWidget& form) {
       Field(form, "", {10, 40, 200, 30});
     },
     TAccessRule::FieldName, "field"},
    {"a field named by its prompt",
     [](QWidget& form) {
       Field(form, "Amount", {10, 40, 200, 30});
     },
     std::nullopt},
    {"a field named by its label",
     [](QWidget& form) {
       auto* label = new QLabel(QStringLiteral("Amount"), &form);
       label->setGeometry(10, 10, 200, 20);
       label->setBuddy(Field(form, "", {10, 40, 200, 30}));
     },
     std::nullopt},
    {"a field whose prompt only shows",
     [](QWidget& form) {
       Field(form, "", {10, 40, 200, 30})->setPlaceholderText("Amount");
     },
     TAccessRule::FieldName, "field"},
    {"a field prompted in English under Russian",
     [](QWidget& form) {
       Field(form, "Amount", {10, 40, 200, 30});
     },
     TAccessRule::FieldName, "field", true},
};

class AccessWalk : public testing::TestWithParam<TWalkCase> {};

TEST_P(AccessWalk, EachRuleFiresOnItsFaultAndOnlyThere) {
  const TWalkCase& walk = GetParam();
  QWidget form;
  form.resize(346, 614);
  walk.Build(form);
  if (walk.ChainAsMade) SetTabLink([](QWidget*, QWidget*) {});
  form.show();
  QApplication::processEvents();
  SetTabLink({});
  TFitContext context;
  context.Russian = walk.Russian;
  const std::vector<TAccessFault> faults = AccessFaults(&form, context);
  std::string listed;
  for (const TAccessFault& fault : faults)
    listed += std::string("\n  ") + AccessRuleName(fault.Rule) + ": " + fault.Widget + " " + fault.Detail;
  if (!walk.Fires) {
    EXPECT_TRUE(faults.empty()) << listed;
    return;
  }
  EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                          [&](const TAccessFault& fault) {
                            return fault.Rule == *walk.Fires &&
                                   fault.Widget.find(walk.Widget) != std::string::npos;
                          }))
      << "expected \"" << AccessRuleName(*walk.Fires) << "\" on " << walk.Widget << "; found:" << listed;
}

INSTANTIATE_TEST_SUITE_P(Rules, AccessWalk, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TWalkCase>& info) {
                           std::string name;
                           for (const char* c = info.param.Name; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c)) != 0) name += *c;
                           return name;
                         });

}  // namespace
