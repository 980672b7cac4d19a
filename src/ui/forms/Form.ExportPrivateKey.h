#pragma once
// The export of the current private key: the user types a PIN of 4 to 8
// digits and presses Generate; the core encrypts the key with it and the memo
// shows the Base64 text, which can be shared or saved as "export.pk". The
// screen has two looks, before and after a generation; Clear returns it to
// the first and empties PIN and key text, on every showing and on closing,
// so that neither stays in the form. No button reacts while the scroll box
// glides.

#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QTextEdit>

#include "Frame.NavigationTextBar.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TExportPrivateKeyForm : public TBaseForm, public IExportPrivateKeyForm {
 public:
  // The memo's height per line of key text, and what its card adds to it.
  static constexpr int kMemoLineHeight = 21;
  static constexpr int kMemoCardPadding = 37;

  TExportPrivateKeyForm();

  TNavigationTextBarFrame* lytTop;
  QLabel* lblExportTitle;
  TScrollBox* VertScrollBox;
  QLabel* lblPinDescription;
  TRectangle* rctnglBackPin;
  QLabel* lblPin;
  QLineEdit* edtPin;
  TClickRectangle* rctnglBackExport;
  QLabel* lblBtnExport;
  QLabel* lblPrivateKey;
  TClickRectangle* Rectangle1;
  QLabel* Label6;
  TClickRectangle* Rectangle2;
  QLabel* Label1;
  TRectangle* Rectangle3;
  QTextEdit* MemoKey;
  QLabel* Label2;
  TClickRectangle* rctnglBackSkip;
  QLabel* lblSkip;
  QWidget* BottomLayout;

  // IExportPrivateKeyForm
  void Clear() override;

  void edtPinChangeTracking();
  void rctnglBackExportClick();
  void Label6Click();
  void Label1Click();
  void FormVirtualKeyboardShown(int keyboardHeight);
  void FormVirtualKeyboardHidden();
  // The number of lines of the memo's text.
  int MemoLineCount() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The look's sizes: the card's least height and the gaps above the card,
  // above the PIN's caption and above Skip.
  void SetLook(int cardHeight, int cardGap, int pinGap, int skipGap);
  void ShowKeyActions();

  QSpacerItem* FCardGap;
  // Room under Skip that lets the view start at the key's caption.
  QSpacerItem* FEndRoom;
  QSpacerItem* FSkipGap;
};

void RegisterExportPrivateKeyScreen();
