// The start-up benchmark's peer: the least a Qt Widgets program does to show a
// window with a line of text.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QLabel label("Zentalor");
  label.resize(360, 640);
  label.show();
  return application.exec();
}
