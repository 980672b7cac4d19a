#include <QCoreApplication>
#include <QImage>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

#include "FramesTestSupport.h"
#include "UI.BaseForm.h"
#include "UI.DesignTokens.h"
#include "UI.KitChoice.h"
#include "UI.KitDate.h"

namespace {

class KitFieldStyleTest : public FramesTest {};

// On a screen taller than the window, the wheel over a choice or a date is
// left to the screen to scroll by: the field does not take it, and its value
// stays as it was.
TEST_F(KitFieldStyleTest, TheWheelOverAFieldIsLeftToTheScreenAndChangesNothing) {
  const struct {
    const char* Field;
    std::function<QWidget*(int& changes)> Make;
    std::function<QString(QWidget*)> Value;
  } cases[] = {
      {"choice",
       [](int& changes) {
         auto* choice = new TKitChoice;
         for (const char* text : {"Name", "Date", "Size"}) choice->addItem(text);
         choice->setCurrentIndex(1);
         choice->OnChange = [&changes] { ++changes; };
         return choice;
       },
       [](QWidget* w) { return static_cast<TKitChoice*>(w)->currentText(); }},
      {"date",
       [](int& changes) {
         auto* date = new TKitDate;
         date->SetDate(QDate(2024, 2, 28));
         date->OnChange = [&changes] { ++changes; };
         return date;
       },
       [](QWidget* w) { return static_cast<TKitDate*>(w)->Date().toString(Qt::ISODate); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Field);
    TBaseForm form;
    form.resize(346, 614);
    auto* area = new QScrollArea;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    int changes = 0;
    QWidget* field = c.Make(changes);
    field->setFixedHeight(40);
    column->addSpacing(300);
    column->addWidget(field);
    column->addSpacing(900);
    area->setWidget(page);
    area->setWidgetResizable(true);
    MakeScreenColumn(form)->addWidget(area);
    form.show();
    QCoreApplication::processEvents();
    const QString before = c.Value(field);
    const QPointF at = field->rect().center();
    QWheelEvent wheel(at, field->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(field, &wheel);
    QCoreApplication::processEvents();
    EXPECT_EQ(c.Value(field), before);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(wheel.isAccepted());
  }
}

// Under a screen's style sheet, as in the kit's tabbed screens, a choice and
// a date keep their hairline whole: the date's text lies on the field's
// surface, not on a panel of its own over the edge.
TEST_F(KitFieldStyleTest, UnderAScreensStyleSheetTheFieldKeepsItsEdge) {
  QWidget* fields[] = {new TKitChoice, new TKitDate};
  static_cast<TKitChoice*>(fields[0])->addItem("Name");
  for (QWidget* field : fields) {
    SCOPED_TRACE(field->metaObject()->className());
    QWidget screen;
    screen.setStyleSheet("QTabBar { background: white; }");
    field->setParent(&screen);
    field->setGeometry(10, 10, 131, 36);
    screen.resize(200, 60);
    screen.show();
    QCoreApplication::processEvents();
    const QImage picture = field->grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, picture.height() / 2), QColor::fromRgba(kHairline));
    EXPECT_EQ(picture.pixelColor(picture.width() / 4, 0), QColor::fromRgba(kHairline));
    field->setParent(nullptr);
    delete field;
  }
}

}  // namespace
