#pragma once
// A list row that records what reaches it: presses, releases and clicks.

#include <QMouseEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "UI.KitButton.h"

class TRecordingRow : public TKitButton {
 public:
  explicit TRecordingRow(int height = 50, QWidget* parent = nullptr) : TKitButton(parent) {
    resize(300, height);
    OnClick = [this] { Events.push_back("click"); };
  }
  std::vector<std::string> Events;
  // Whether the row leaves its presses and releases to its parents, as a
  // plain widget does.
  bool PassesEventsOn = false;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    Events.push_back("down " + Point(event));
    event->setAccepted(!PassesEventsOn);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    Events.push_back("up " + Point(event));
    event->setAccepted(!PassesEventsOn);
  }

 private:
  static std::string Point(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return std::to_string(p.x()) + "," + std::to_string(p.y());
  }
};
