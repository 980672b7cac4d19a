/*
 * Reports a failed start on standard error first, then in a box shown without blocking, so the
 * caller must run the application's loop.
 */
#include "Main.StartFailure.h"

#include <QMessageBox>
#include <cstdio>

#include "Lib.UIText.h"
#include "UI.Application.h"

void PrintStartFailure(const std::string& reason) {
  const std::string line = "zentalor: " + reason + "\n";
  std::fputs(line.c_str(), stderr);
}

void ShowStartFailure(const std::string& reason) {
  PrintStartFailure(reason);
  auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Zentalor"),
                              QString::fromStdString(GetUIText(TUIText::StartFailed)) +
                                  QStringLiteral("\n\n") + QString::fromStdString(reason),
                              QMessageBox::Ok);
  // The reason is the system's text and a path: never markup.
  box->setTextFormat(Qt::PlainText);
  // The box has no parent to free it, so closing it deletes it.
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Dismissing the box by button or window frame emits finished.
  QObject::connect(box, &QMessageBox::finished, box, [] { Application().Terminate(); });
  box->show();
}
