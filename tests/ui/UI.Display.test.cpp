// What a screen paints, read back from the screen: offscreen in every run, and
// once more on a real X server (Xvfb) through the display fixture.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "UI.AniTimer.h"
#include "UI.BaseForm.h"
#include "UI.Clock.h"
#include "UI.Rectangle.h"
#include "UI.Resources.h"
#include "UI.TouchAnimation.h"
#include "UiTestSupport.h"
#include "WindowWait.h"

namespace {

class PaintedOnDisplay : public testing::Test {
 protected:
  void SetUp() override {
    SetUIClock(&Clock);
    QPalette palette = Form.palette();
    palette.setColor(QPalette::Window, Qt::white);
    Form.setPalette(palette);
    Form.resize(TBaseForm::kWidth, TBaseForm::kHeight);
  }
  void TearDown() override { SetUIClock(nullptr); }

  void Show() {
    Form.show();
    ASSERT_TRUE(WaitForWindowShown(&Form));
  }
  QRgb WaitForPixel(QPoint point, QRgb color) { return WaitForDisplayPixel(Form, point, color); }

  TManualUIClock Clock;
  TBaseForm Form;
};

TEST_F(PaintedOnDisplay, ARoundedRectangleAndItsTouchEffect) {
  auto* card = new TRectangle(&Form);
  card->setGeometry(20, 40, 200, 80);
  card->XRadius = card->YRadius = 12;
  card->FillColor = 0xFF1167E7;
  auto* row = new TRectangle(&Form);
  row->setGeometry(20, 200, 300, 60);
  row->XRadius = row->YRadius = 12;
  row->FillColor = 0xFFFFFFFF;
  Show();
  // Each pixel is waited for: the first frame may reach the X server in parts.
  EXPECT_EQ(WaitForPixel(QPoint(120, 80), 0xFF1167E7), 0xFF1167E7u);
  EXPECT_EQ(WaitForPixel(QPoint(120, 40), 0xFF1167E7), 0xFF1167E7u);  // the top edge
  EXPECT_EQ(WaitForPixel(QPoint(20, 40), 0xFFFFFFFF), 0xFFFFFFFFu);   // outside the rounded corner

  // Pressed through: the row turns the pressed grey, its corners stay round.
  TTouchAnimation touch;
  touch.Start(row, QPointF(150, 30));
  for (int i = 0; i < 130; ++i) {
    Clock.Advance(0.008);
    ProcessAniTicks();
  }
  ASSERT_TRUE(touch.PaintControlAttached());
  EXPECT_EQ(WaitForPixel(QPoint(170, 230), TTouchAnimation::kSelectedColor), TTouchAnimation::kSelectedColor);
  EXPECT_EQ(WaitForPixel(QPoint(20, 200), 0xFFFFFFFF), 0xFFFFFFFFu);
  touch.Leave(true);
  for (int i = 0; i < 30; ++i) {
    Clock.Advance(0.008);
    ProcessAniTicks();
  }
  EXPECT_FALSE(touch.PaintControlAttached());
  EXPECT_EQ(WaitForPixel(QPoint(170, 230), 0xFFFFFFFF), 0xFFFFFFFFu);
}

TEST_F(PaintedOnDisplay, APictureOfTheResources) {
  TResourcesForm resources;
  const QImage* emblem = resources.GetBitmap("cloud_emblem_BTC");
  ASSERT_NE(emblem, nullptr);
  auto* label = new QLabel(&Form);
  label->setPixmap(QPixmap::fromImage(*emblem));
  label->setGeometry(100, 100, 64, 64);
  Show();
  // The emblem is a disc in the coin's colour, white outside it.
  const QRgb color = TSymbolResource::CreateBySymbol("BTC", true).Color;
  EXPECT_EQ(WaitForPixel(QPoint(100 + 8, 100 + 32), color), color);
  EXPECT_EQ(WaitForPixel(QPoint(100, 100), 0xFFFFFFFF), 0xFFFFFFFFu);
}

}  // namespace
