#pragma once
// The account-address generator: a new address of the account each time the
// pointer moves over it, "Create" sends the one shown, "Skip" goes to the main
// menu. Until an account is set the card says no address was made and
// "Create" is disabled. A strip paints the microphone's last block of samples
// as bars, shown once a block arrives (the reader of this build delivers
// none). Nothing shows this screen.

#include <QLabel>

#include "Lib.Stream.h"
#include "Mic.Reader.h"
#include "UI.Form.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

// The bars of a sample block in a strip: one per `barWidth` of its width,
// each the height of its samples' sample farthest from 128, as a fraction of
// the half height (distance / 100, as the strip draws it).
std::vector<double> MicBarHeights(const TBytes& data, int stripWidth, int barWidth);

class TAccountAddressForm : public TForm, public IAccountAddressForm {
 public:
  TAccountAddressForm();
  ~TAccountAddressForm() override;

  TRectangle* Background;
  TClickRectangle* Rectangle5;
  QLabel* Label2;
  TClickRectangle* rctnglBack1;
  QLabel* lblReturn;
  QLabel* lblAddress;
  TRectangle* Rectangle3;
  QLabel* Label1;
  QLabel* Label3;
  // How to make another address; shown with the first one.
  QLabel* Hint;
  QWidget* Layout1;
  TRectangle* Rectangle1;

  int64_t FAccountID = 0;
  // The address shown; empty until an account is set.
  std::string FAddress;
  TBytes MicData;
  bool MicGranted = false;
  bool FDataExists = false;
  TMicReader FMicReader;

  // The account whose address is made; makes a new one.
  void SetAccountID(int64_t accountID);
  // A block of samples from the reader: kept and painted.
  void DoMicData(const TBytes& data);

  void Rectangle5Click();
  void rctnglBack1Click();
  void lblAddressMouseMove();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void NewAddress();
  void PaintStrip();
};

void RegisterAccountAddressScreen();
