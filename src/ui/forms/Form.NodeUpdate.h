#pragma once
// The update screen: the running version, the available one with its date
// and release notes, and "Update". The available card opens (grows and fades
// in, the button sliding below it) once a version is announced. A press of
// "Update" held more than 3 s forces the update (the published package even
// when it is not newer). While the update runs the progress overlay covers
// the screen; its cancel mark cancels the update. The UI core draws the
// network banner above it, as above the other screens.

#include <QLabel>
#include <optional>

#include "Frame.Execute.h"
#include "Frame.NavigationTextBar.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"
#include "UI.ValueAnimation.h"

class TNodeUpdateForm : public TBaseForm, public INodeUpdateForm {
 public:
  // A press held longer than this forces the update.
  static constexpr uint32_t kForcePressMs = 3000;
  TNodeUpdateForm();

  TNavigationTextBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  TRectangle* Rectangle3;
  QLabel* TitleLabel;
  QLabel* Label3;
  QWidget* Image2;
  TRectangle* Rectangle4;
  QLabel* Text2;
  TRectangle* Rectangle1;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label1;
  TValueAnimation FloatAnimation1;
  TClickRectangle* Rectangle2;
  QLabel* Text1;

  // The tick count of the pointer press on "Update"; none for a click from
  // the keyboard, which is never held.
  std::optional<uint32_t> DownUpdateTickCount;
  TExecuteFrame* FExecuteFrame;

  // INodeUpdateForm
  void SetVersionInfo(const std::string& version, TDateTime date) override;
  void SetAvailableUpdate(const std::string& version, const std::string& description,
                          TDateTime date) override;
  void DoBeginUpdate() override;
  void DoEndUpdate() override;
  void DoCancelUpdate() override;
  void DoReceiveUpdate(int64_t contentLength, int64_t readCount, bool& abort) override;

  void Rectangle2MouseDown();
  void Rectangle2Click();
  void FloatAnimation1Process();
  // The height the available card opens to.
  int AvailableTargetHeight() const;
  // The button's top margin below the available card.
  int UpdateButtonMargin() const { return FButtonMargin; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Realign();
  TFadeWidget* FAvailableFade;
  int FButtonMargin = -60;
};

void RegisterNodeUpdateScreen();
