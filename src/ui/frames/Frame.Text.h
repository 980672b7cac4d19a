#pragma once
// A word-wrapping text whose links can be clicked: the hand cursor over a
// link, its address to the link callback on a release over it. The frame is
// as high as its text.

#include "UI.TextLinks.h"

class TTextFrame : public QWidget {
 public:
  explicit TTextFrame(QWidget* parent = nullptr);

  TText* Label1;
  QFont FFont;
  TLinkProc FLinkProc;
  TTextLinks TextLinks;

  // `linkText` with anchors, shown followed by one blank; links in `linksColor`.
  void SetLinkText(const QString& linkText, uint32_t linksColor);
  void AddLink(int32_t startPos, int32_t endPos, const QString& link, uint32_t color);

  void Label1MouseMove(QPointF point);
  void Label1MouseUp(QPointF point);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplyLinks();
};
