#pragma once
// What the pages of an account import by QR code or pass phrase share: the
// bar with the logo and Back (one step back), a header, and a scrolled column
// of texts, pictures and buttons. Their actions are not available yet.

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <vector>

#include "Frame.NavigationTextBar.h"
#include "Lib.UIText.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"

class TImportAccPage : public TBaseForm {
 public:
  TNavigationTextBarFrame* NavigationBar;
  QLabel* HeaderLabel;
  TScrollBox* VertScrollBox;

  // How many words a pass phrase has.
  static constexpr int kPhraseWords = 15;
  // The words typed in `field`, split at blanks and line breaks.
  static QStringList PhraseWords(const QPlainTextEdit* field);

 protected:
  explicit TImportAccPage(TUIText headerText);
  // The scrolled column the page fills.
  QVBoxLayout* Rows() const { return FRows; }
  // A word-wrapped text of that number in `column`.
  static QLabel* AddText(QVBoxLayout* column, TUIText textNumber);
  // The steps of the web account's QR export.
  static void AddQRSteps(QVBoxLayout* column);
  // A blue button of that text that reports the function is not available.
  static TClickRectangle* AddUnavailableButton(QVBoxLayout* column, TUIText textNumber);
  // The page's picture, a kit icon or else the artwork picture of that
  // name; a tap on it says the same.
  static TClickRectangle* AddUnavailablePicture(QVBoxLayout* column, const char* icon);
  // The labelled field where the pass phrase is typed, then the button of
  // that text, added to `column`: the button takes clicks exactly while the
  // field holds kPhraseWords words. The page empties the field whenever it is
  // hidden, so that the secret does not wait there for the next user.
  QPlainTextEdit* AddPhraseEntry(QVBoxLayout* column, TUIText buttonText, TClickRectangle*& button);

  void hideEvent(QHideEvent* event) override;

 private:
  QVBoxLayout* FRows = nullptr;
  std::vector<QPlainTextEdit*> FPhraseFields;
};
