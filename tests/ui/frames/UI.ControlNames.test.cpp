// The names assistive tools read for icon buttons, prompted fields and check
// boxes beside their statements.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "Lib.UIText.h"
#include "UI.ControlNames.h"
#include "UI.IconNames.h"

namespace {

TEST(IconNames, AnIconIsNamedByItsActionInTheScreensLanguage) {
  struct TCase {
    const char* Lookup;
    int32_t Language;
    const char* Name;
  };
  const TCase cases[] = {
      {"path_menu_white", kUILanguageEnglish, "Menu"}, {"path_menu_white", kUILanguageRussian, "Меню"},
      {"button_back", kUILanguageRussian, "Назад"},    {"close", kUILanguageEnglish, "Close"},
      {"logo_dex", kUILanguageEnglish, "logo dex"},  // a picture without an action of its own
  };
  for (const TCase& c : cases) {
    SetUILanguage(c.Language);
    EXPECT_EQ(IconName(c.Lookup).toStdString(), c.Name) << c.Lookup;
  }
  SetUILanguage(kUILanguageEnglish);
}

TEST(ControlNames, APromptNamesItsFieldUnlessALabelDoes) {
  QLineEdit prompted;
  SetPrompt(&prompted, "Amount");
  SetPrompt(&prompted, "Enter amount");
  EXPECT_EQ(prompted.accessibleName().toStdString(), "Enter amount");
  QLineEdit labelled;
  labelled.setAccessibleName("Your password");
  SetPrompt(&labelled, "Password");
  EXPECT_EQ(labelled.accessibleName().toStdString(), "Your password");
}

TEST(ControlNames, ACheckBoxIsNamedByItsStatementsWords) {
  QCheckBox box;
  QLabel statement("I accept the <a href=\"terms\">terms</a>");
  NameAfter(&box, &statement);
  EXPECT_EQ(box.accessibleName().toStdString(), "I accept the terms");
}

}  // namespace
