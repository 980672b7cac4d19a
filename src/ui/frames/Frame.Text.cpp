#include "Frame.Text.h"

#include <QMouseEvent>

TTextFrame::TTextFrame(QWidget* parent) : QWidget(parent) {
  resize(320, 102);
  Label1 = new TText(this);
  Label1->setMouseTracking(true);
  Label1->installEventFilter(this);
  FFont = Label1->font();
}

void TTextFrame::SetLinkText(const QString& linkText, uint32_t linksColor) {
  TextLinks = TTextLinks::Create(linkText + ' ', linksColor);
  ApplyLinks();
}

void TTextFrame::AddLink(int32_t startPos, int32_t endPos, const QString& link, uint32_t color) {
  TLink added;
  added.StartPos = startPos;
  added.EndPos = endPos;
  added.Link = link;
  added.Color = color;
  TextLinks.Links.push_back(added);
  ApplyLinks();
}

void TTextFrame::ApplyLinks() {
  Label1->ClearAttributes();
  TextLinks.SetTo(*Label1, FFont, width());
  resizeEvent(nullptr);
}

void TTextFrame::resizeEvent(QResizeEvent*) {
  // The label wraps at the frame's width; the frame is as high as the text.
  Label1->SetMaxSize(QSizeF(width(), 100000));
  const int textHeight = Label1->sizeHint().height();
  Label1->setGeometry(0, 0, width(), textHeight);
  const QMargins padding = contentsMargins();
  const int height = textHeight + padding.top() + padding.bottom();
  // Inside a layout the minimum height carries the wrapped text's height.
  setMinimumHeight(height);
  if (this->height() != height) resize(width(), height);
}

void TTextFrame::Label1MouseMove(QPointF point) {
  const bool overLink = !TextLinks.GetLinkByPoint(*Label1, point).isEmpty();
  Label1->setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TTextFrame::Label1MouseUp(QPointF point) {
  const QString link = TextLinks.GetLinkByPoint(*Label1, point);
  if (!link.isEmpty() && FLinkProc) FLinkProc(link);
}

bool TTextFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label1) {
    if (event->type() == QEvent::MouseMove) Label1MouseMove(static_cast<QMouseEvent*>(event)->position());
    if (event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) Label1MouseUp(mouse->position());
    }
  }
  return QWidget::eventFilter(watched, event);
}
