#pragma once
// The start screen: the current network in the header band, a board of news
// cards, "Log in", "Create a new account" and the update card. A tap on the
// network caption opens the network list, a press of more than 3 s (or the
// header's menu button) the maintenance actions. Until a network is set both
// entry buttons open the network list. A newer version turns the update card
// blue and shows the update notice once per run.

#include <QImage>
#include <QLabel>
#include <memory>
#include <vector>

#include "Frame.List.h"
#include "Frame.Picker.h"
#include "Frame.Slider.h"
#include "Frame.ToolButton.h"
#include "Frame.UpdateVersion.h"
#include "Lib.SerialWorker.h"
#include "UI.BaseForm.h"
#include "UI.DesignTokens.h"
#include "UI.Screens.h"

// A news card: a picture (its top part in the card's proportions) behind a
// title and a date; it carries the news identifier and the link it opens.
class TNewsCard : public TClickRectangle {
 public:
  explicit TNewsCard(QWidget* parent = nullptr);
  QLabel* TitleLabel;
  QLabel* DateLabel;
  int32_t Tag = 0;
  std::string Hint;
  // The decoded picture; none until it arrives.
  QImage Bitmap;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TStartForm : public TBaseForm, public IShowFormHandler, public IStartForm {
 public:
  // A press on the network caption longer than this opens the actions.
  static constexpr uint32_t kLongPressMs = 3000;
  static constexpr int kMinSpacer = 40;
  enum TAction { DeleteBlockchain, StartWithWelcome, ConfigureNetwork };

  TStartForm();
  ~TStartForm() override;

  TRectangle* TopLayout;
  TRectangle* rctnglBackNetwork;
  QWidget* lytNetwork;
  QLabel* txtNetwork;
  QLabel* pthArrowDown;
  TToolButton* ActionButton;
  TScrollBox* ScrollBox;
  QLabel* TextLabel1;
  QWidget* TopRectangle;
  TSliderFrame* Slider;
  TNewsCard* NewsBoard;
  QLabel* TextLabel2;
  TClickRectangle* StartWorkRectangle;
  TClickRectangle* Rectangle2;
  QWidget* Layout3;
  TClickRectangle* Rectangle1;
  QLabel* ImportAccLabel1;
  QLabel* ImportAccLabel2;

  std::string Network;
  TPickerFrame* Picker;
  TListFrame* ActionsPicker;
  TListFrame* NetworkPicker;
  uint32_t DownNetworkTickCount = 0;
  TUpdateVersionFrame* UpdateVersion;
  bool FShown = false;
  // Opens a news card's link (the system browser by default).
  std::function<void(const std::string& url)> OnOpenURL;

  // IStartForm
  void SetNetwork(const std::string& networkName) override;
  void SetAvailableUpdate(const std::string& version, const std::string& description,
                          TDateTime date) override;
  void SetNewsList(const TNewsList& news) override;
  // Decodes the picture off the main thread (capped, at the card's size) and
  // shows it on the news' cards once decoded; a picture that does not decode
  // is reported to the exception hook.
  void SetNewsContent(int32_t newsID, const TBytes& picture) override;
  void ShowExecutionFault(const std::string& bandText) override;
  void ShowNetworkSelect();

  // IShowFormHandler
  void SetHeaderOffset(float offset, float bandHeight) override;
  void SetNetworkColors(uint32_t fillColor, uint32_t textColor) override;

  // The handlers of the controls.
  void StartWorkTextClick();
  void LogInLabel1Click();
  void ImportAccLabel1Click();
  void Image15MouseDown();
  void Image15Click();
  void ActionButtonClick();
  void NewsBoardClick(const TNewsCard* card);
  void ScrollBoxCalcContentBounds();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The constructor's parts, top to bottom: the band with the network and the
  // menu button; the scroll box with the welcome, the news slider and the
  // start and log-in buttons, whose rows it returns; the update card under
  // them.
  void BuildHeader(QVBoxLayout* column);
  QVBoxLayout* BuildBody(QVBoxLayout* column);
  void BuildFooter(QVBoxLayout* rows);
  void NetworkPickerChange();
  void ActionsPickerChange();
  // The band as it stands: the network on its colours, or on the error
  // colour what keeps the node from executing.
  void ShowBand();
  uint32_t FBandFill = kAccent;
  uint32_t FBandText = kWhite;
  QString FExecutionFault;
  // The names in the network list, in its order.
  std::vector<std::string> FNetworks;
  void DoAction(int index);
  TNewsCard* MakeNewsCard();
  std::vector<TNewsCard*> NewsCards() const;
  void ShowNewsPicture(int32_t newsID, const QImage& picture);
  // The news pictures' decoder; it ends with the form, before the form's
  // object does.
  std::unique_ptr<TSerialWorker> FDecoder;
};

// Lets the UI core make the start screen when it is first shown (a
// registration the program's entry makes).
void RegisterStartScreen();
