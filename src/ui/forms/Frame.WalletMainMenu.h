#pragma once
// The wallet block of the main menu's carousel: the ticker's background
// picture with the wallet's name, its balance and the balance in dollars.

#include <QImage>
#include <QLabel>
#include <string>

// A picture stretched over the whole widget.
class TStretchedImage : public QWidget {
 public:
  explicit TStretchedImage(QWidget* parent = nullptr) : QWidget(parent) {}
  QImage Bitmap;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TMainMenuWalletFrame : public QWidget {
 public:
  explicit TMainMenuWalletFrame(QWidget* parent = nullptr);

  TStretchedImage* MainImage;
  QWidget* MainLayout;
  QLabel* WalletNameLabel;
  QLabel* CurrencyValueBalanceLabel;
  QLabel* DollarsValueBalanceLabel;

  std::string FSymbol;
  long double FAmount = 0;

  // `amountS` is the amount already formatted; the dollar value uses the
  // core's rate to "USD".
  void SetAmount(const std::string& symbol, const std::string& amountS, long double amount);
  // Only for this block's ticker.
  void SetUSDRate(const std::string& symbol, long double exchangeRate);
  // Back to the texts of an empty block.
  void throwOff();
  void MainImageResized();

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

// The dollar value of `amount` at `rate`, or the text NoRate when the rate is not
// above 0.
std::string DollarsOrNoRate(long double amount, long double rate);
