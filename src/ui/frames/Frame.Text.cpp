#include "Frame.Text.h"

TTextFrame::TTextFrame(QWidget* parent) : QWidget(parent) {
  resize(320, 102);
  Label1 = new TLinkText(this);
  FFont = Label1->font();
  connect(Label1, &QLabel::linkActivated, this, [this](const QString& link) {
    if (FLinkProc) FLinkProc(link);
  });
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
  // The frame gives the label its own width (resizeEvent).
  TextLinks.SetTo(*Label1, FFont, QWIDGETSIZE_MAX);
  resizeEvent(nullptr);
}

void TTextFrame::resizeEvent(QResizeEvent*) {
  // The label wraps at the frame's width; the frame is as high as the text.
  const int textHeight = Label1->heightForWidth(width());
  Label1->setGeometry(0, 0, width(), textHeight);
  const QMargins padding = contentsMargins();
  const int height = textHeight + padding.top() + padding.bottom();
  // Inside a layout the minimum height carries the wrapped text's height.
  setMinimumHeight(height);
  if (this->height() != height) resize(width(), height);
}
