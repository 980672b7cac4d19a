#pragma once
// The content of the token chooser: the title bar "Choose token to list"
// with its close button, a search field that keeps the rows whose symbol
// begins with its text, and one row per token of the account; in their place,
// a line saying there is none or the search kept none.

#include <QLineEdit>
#include <functional>
#include <vector>

#include "Frame.DrawerPanel.h"
#include "Frame.ZToken.TokenForFrame.h"

class TEmptyStateFrame;

class TTokensListFrame : public TDrawerPanel {
 public:
  explicit TTokensListFrame(QWidget* parent = nullptr);

  QLineEdit* SearchEdit;
  QWidget* TokensLayout;
  TEmptyStateFrame* NoTokensFrame;

  Queries::TIco FIco;
  Queries::TIcos FIcos;
  bool FlagCheck = false;
  int NameIndex = 0;
  // A row was tapped (FIco is its token).
  std::function<void()> OnChoose;

  // Reads the account's tokens again and makes their rows.
  void CreateListIco();
  std::vector<TTokenFrameForFrame*> TokenRows() const;

 private:
  void FilterRows(const QString& text);
  QVBoxLayout* FTokenRows;
};
