#pragma once
// A word-wrapping text whose links can be clicked or reached by Tab and
// opened by Return: the link's address goes to the link callback. The frame
// is as high as its text.

#include "UI.TextLinks.h"

class TTextFrame : public QWidget {
 public:
  explicit TTextFrame(QWidget* parent = nullptr);

  TLinkText* Label1;
  QFont FFont;
  TLinkProc FLinkProc;
  TTextLinks TextLinks;

  // `linkText` with anchors, shown followed by one blank; links in `linksColor`.
  void SetLinkText(const QString& linkText, uint32_t linksColor);
  void AddLink(int32_t startPos, int32_t endPos, const QString& link, uint32_t color);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplyLinks();
};
