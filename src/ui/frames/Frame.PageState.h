#pragma once
// What a list or a page shows in place of its rows: the empty state (an icon
// and one line saying there is nothing yet) and the loading state (a turning
// ring and a line, while the data is asked for). The ring turns only while
// it is shown. A list's place lays both over the list's middle.

#include <QWidget>
#include <string_view>

class QLabel;
class TArcFrame;
class TPath;

class TEmptyStateFrame : public QWidget {
 public:
  static constexpr int kIconSide = 48;
  // `icon` names a kit icon ("storage", "clock", ...).
  explicit TEmptyStateFrame(std::string_view icon, const QString& line, QWidget* parent = nullptr);
  TPath* Icon;
  QLabel* Line;
  void SetLine(const QString& line);
  // Draws the kit icon `icon` instead.
  void SetIcon(std::string_view icon);
};

class TLoadingStateFrame : public QWidget {
 public:
  static constexpr int kRingSide = 36;
  // The line is "Loading..." in the current language when empty.
  explicit TLoadingStateFrame(const QString& line = {}, QWidget* parent = nullptr);
  TArcFrame* Ring;
  QLabel* Line;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

// A list with its two states laid over its middle: the loading state until the
// list's answer came, then the empty state while the answer holds nothing.
class TListStatesFrame : public QWidget {
 public:
  TListStatesFrame(QWidget* list, std::string_view icon, const QString& emptyLine, QWidget* parent = nullptr);
  TLoadingStateFrame* Loading;
  TEmptyStateFrame* Empty;
  // The answer came: `empty` says that the list has nothing to show.
  void ShowAnswer(bool empty);
};
