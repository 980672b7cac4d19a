#pragma once
// A panel that shows the picture of a style name from the resources form,
// scaled into its rectangle; nothing when the name is unknown (the pictures
// are artwork delivered with the application).

#include <QWidget>
#include <string>

class TImagePanel : public QWidget {
 public:
  explicit TImagePanel(QWidget* parent = nullptr, std::string styleLookup = {});
  std::string StyleLookup;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
