#pragma once
// The header of a sheet or a drawer: its title in the left column and its
// close button in a column of its own on the right, so that they never lie
// over each other; a long title wraps within its column, under its first
// line. Close runs OnClose.

#include <functional>

#include <QWidget>

class QLabel;
class TClickRectangle;

class TSheetHeaderFrame : public QWidget {
 public:
  static constexpr int kCloseSide = 32;
  explicit TSheetHeaderFrame(const QString& title = {}, QWidget* parent = nullptr);

  QLabel* Title;
  TClickRectangle* CloseButton;
  std::function<void()> OnClose;
  void SetTitle(const QString& title);
};
