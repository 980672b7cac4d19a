#include <QLabel>
#include <QVBoxLayout>

#include "Frame.SheetHeader.h"
#include "FramesTestSupport.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.KitMarkers.h"

namespace {

class SheetHeaderTest : public FramesTest {};

TEST_F(SheetHeaderTest, TheTitleAndTheCloseButtonKeepTheirOwnColumnsAndOnlyTheCloseButtonCloses) {
  const char* const titles[] = {
      "Swap",
      "Confirm the import of the rules of the token pair and the fees they take",
      "Подтвердите импорт правил торговой пары токенов и комиссий, которые они берут",
      "Averyveryverylongtitlewithoutanyspaceatallthatmustwrapsomewhere",
  };
  for (const char* title : titles) {
    SCOPED_TRACE(title);
    TBaseForm sheet;
    QVBoxLayout* column = MakeScreenColumn(sheet);
    auto* header = new TSheetHeaderFrame(QString::fromUtf8(title));
    column->addWidget(header);
    column->addStretch();
    int closes = 0;
    header->OnClose = [&] { ++closes; };
    sheet.show();
    column->activate();
    EXPECT_TRUE(IsKitPiece(header->Title, TKitPiece::SheetTitle));
    EXPECT_TRUE(IsKitPiece(header->CloseButton, TKitPiece::SheetClose));

    const QRect titleRect = RectInWindow(header->Title);
    const QRect closeRect = RectInWindow(header->CloseButton);
    EXPECT_FALSE(titleRect.intersects(closeRect));
    EXPECT_LT(titleRect.right(), closeRect.left());
    EXPECT_TRUE(sheet.rect().contains(closeRect));
    EXPECT_GE(header->Title->height(), header->Title->heightForWidth(header->Title->width()))
        << "the title is cut";
    EXPECT_EQ(closeRect.top(), RectInWindow(header).top() + header->layout()->contentsMargins().top());

    ClickThroughWindow(header->Title);
    EXPECT_EQ(closes, 0);
    ClickThroughWindow(header->CloseButton);
    EXPECT_EQ(closes, 1);
  }
}

}  // namespace
