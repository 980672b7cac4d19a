#include "UI.PromptFit.h"

#include <QEvent>
#include <QFontInfo>
#include <QStyle>
#include <QStyleOptionFrame>
#include <iterator>

#include "UI.DesignTokens.h"
#include "UI.KitLabel.h"

namespace {

// QLineEdit keeps this much room on each side of its text for the cursor.
constexpr int kCursorMargin = 2;

class TPromptFit : public QObject {
 public:
  TPromptFit(QLineEdit* edit, int smallest)
      : QObject(edit), FEdit(edit), FOwnSize(QFontInfo(edit->font()).pixelSize()), FSmallest(smallest) {
    edit->installEventFilter(this);
    QObject::connect(edit, &QLineEdit::textChanged, this, [this] { Fit(); });
    Fit();
  }
  bool eventFilter(QObject*, QEvent* event) override {
    // The style's padding counts once the edit is polished, at its first show.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) Fit();
    return false;
  }
  void Fit() {
    QFont font = FEdit->font();
    const auto fits = [&](int size) {
      SetFontSize(font, size);
      return QFontMetrics(font).horizontalAdvance(FEdit->placeholderText()) <= EditTextRoom(FEdit);
    };
    int size = FOwnSize;
    if (FEdit->text().isEmpty() && !fits(size)) {
      for (auto step = std::rbegin(kTypeScale); step != std::rend(kTypeScale); ++step) {
        if (*step >= size || *step < FSmallest) continue;
        size = *step;
        if (fits(size)) break;
      }
    }
    SetFontSize(font, size);
    if (font != FEdit->font()) FEdit->setFont(font);
  }

 private:
  QLineEdit* FEdit;
  int FOwnSize;
  int FSmallest;
};

}  // namespace

int EditTextRoom(const QLineEdit* edit) {
  QStyleOptionFrame panel;
  panel.initFrom(edit);
  panel.rect = edit->rect();
  panel.lineWidth =
      edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit) : 0;
  panel.midLineWidth = 0;
  panel.state |= QStyle::State_Sunken;
  const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit);
  const QMargins margins = edit->textMargins();
  return contents.width() - margins.left() - margins.right() - 2 * kCursorMargin;
}

void FitPromptToField(QLineEdit* edit, int smallest) { new TPromptFit(edit, smallest); }
