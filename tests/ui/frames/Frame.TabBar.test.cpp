#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>

#include "Frame.TabBar.h"
#include "FramesTestSupport.h"
#include "UI.BaseForm.h"
#include "UI.FrameHelpers.h"
#include "UI.KitButton.h"
#include "UI.KitMarkers.h"
#include "UI.Path.h"

namespace {

class TabBarTest : public FramesTest {};

uint32_t CaptionColor(const QLabel* label) { return label->palette().color(QPalette::WindowText).rgba(); }

TEST_F(TabBarTest, AClickedTabBecomesTheChosenOneAndEveryCaptionShowsWhole) {
  struct TCase {
    const char* What;
    std::vector<TTabBarTab> Tabs;
  };
  const TCase cases[] = {
      {"icons and Russian captions",
       {{"tab_home", QString::fromUtf8("Главная")},
        {"tab_crypto", QString::fromUtf8("Крипто")},
        {"tab_swap", QString::fromUtf8("Обмен")},
        {"tab_products", QString::fromUtf8("Продукты")},
        {"tab_settings", QString::fromUtf8("Настройки")}}},
      {"captions alone", {{"", "Markets"}, {"", "Trading"}, {"", "Orders"}, {"", "Wallet"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TBaseForm form;
    QVBoxLayout* column = MakeScreenColumn(form);
    column->addStretch();
    auto* bar = new TTabBarFrame(c.Tabs);
    column->addWidget(bar);
    std::vector<int> chosen;
    bar->OnTab = [&](int tab) { chosen.push_back(tab); };
    form.show();
    column->activate();
    EXPECT_TRUE(IsKitPiece(bar, TKitPiece::TabBar));
    EXPECT_EQ(bar->ActiveTab(), 0);
    EXPECT_EQ(RectInWindow(bar).bottom(), form.rect().bottom());
    std::vector<int> expected;
    for (int tab = static_cast<int>(c.Tabs.size()) - 1; tab >= 0; --tab) {
      ClickThroughWindow(bar->Tabs[tab]);
      expected.push_back(tab);
      EXPECT_EQ(bar->ActiveTab(), tab);
      for (size_t i = 0; i < c.Tabs.size(); ++i) {
        const uint32_t color = static_cast<int>(i) == tab ? kAccent : kTextSecondary;
        EXPECT_EQ(CaptionColor(bar->Captions[i]), color) << i;
        // Assistive tools read a tab, checked when chosen, by its caption.
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(bar->Tabs[i]);
        EXPECT_EQ(access->role(), QAccessible::PageTab) << i;
        EXPECT_EQ(access->state().checked, static_cast<int>(i) == tab) << i;
        EXPECT_EQ(access->text(QAccessible::Name), c.Tabs[i].Caption) << i;
        if (bar->Icons[i] != nullptr) {
          EXPECT_EQ(bar->Icons[i]->FillColor, color) << i;
        }
      }
    }
    EXPECT_EQ(chosen, expected);
    for (QLabel* caption : bar->Captions) {
      EXPECT_GE(caption->height(), caption->heightForWidth(caption->width()))
          << caption->text().toStdString();
      EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->contentsRect().width())
          << caption->text().toStdString() << " breaks inside a word";
    }
  }
}

}  // namespace
