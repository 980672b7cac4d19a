#pragma once
// One stored file as a row of a file list: its name (shortened in the middle
// to the row's width), its size and creation time, and its file-type icon,
// over a divider. A kit button: taps reach it routed by its list, Tab reaches
// it and Enter or Space clicks it; the owner decides what a press, a release
// and a click (OnClick) do.

#include <QLabel>
#include <QLineEdit>
#include <functional>

#include "Frame.ToolButton.h"
#include "Queries.Storage.Types.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.Rectangle.h"

class TFileItemFrame : public TKitButton {
 public:
  static constexpr int kHeight = 64;
  explicit TFileItemFrame(QWidget* parent = nullptr);

  TRectangle* Rectangle1;
  QWidget* Layout1;
  QLabel* Label1;
  QLabel* Label2;
  TImagePanel* Image1;
  TRectangle* Divider;
  // The file's index in its owner's array.
  int32_t Tag = 0;
  // The full file name (Label1 shows a shortened form).
  QString TagString;

  std::function<void(TFileItemFrame* row, QPointF point)> OnMouseDown;
  std::function<void(TFileItemFrame* row)> OnMouseUp;

  void SetFileItem(const Queries::TFileItem& file);
  // Whether the divider under the row is drawn.
  void SetDividerVisible(bool visible);
  void Label1Resized();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The search field of the file lists: its prompt "Search" and a clear
// button at its right end, shown while it holds a text.
class TFileSearchEdit : public QLineEdit {
 public:
  static constexpr int kClearWidth = 36;
  explicit TFileSearchEdit(QWidget* parent = nullptr);
  TToolButton* ClearButton;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

// The row's search text: the file's name followed directly by its
// description, upper-cased; a row matches a search text (upper-cased by the
// caller) that is empty or occurs in it.
QString FileSearchText(const Queries::TFileItem& file);
bool FileMatches(const Queries::TFileItem& file, const QString& upperSearch);
