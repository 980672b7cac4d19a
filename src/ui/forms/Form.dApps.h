#pragma once
// The settings page of the user's applications: show them on the main page,
// and one row per application with its switch. "Change" enters the edit
// mode, where the switches fade out and the edit buttons fade in (0.4 s);
// "Done", or Back while editing, leaves it. A switch takes taps only once
// its fade-in has ended. None of the settings is available yet: every switch
// and edit button says so, and nothing is stored.

#include <QLabel>
#include <array>
#include <memory>

#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.Screens.h"
#include "UI.SettingsPage.h"
#include "UI.ValueAnimation.h"

class TdAppsForm : public TBaseForm, public IdAppsForm {
 public:
  static constexpr double kFadeDuration = 0.4;
  static constexpr uint32_t kNormalColor = kAccent;
  static constexpr uint32_t kEditColor = kSecondary;
  static constexpr int kAppCount = 4;
  TdAppsForm();
  ~TdAppsForm() override;

  TSettingsBackLink Back;
  TClickRectangle* Label9;
  TClickRectangle* Label10;
  TShapeSwitchFrame* swtchAutoload;
  std::array<TShapeSwitchFrame*, kAppCount> Switches{};
  std::array<TClickRectangle*, kAppCount> EditButtons{};

  bool EditMode() const { return FEditMode; }
  void Label9Click();
  void Label10Click();
  void Label5Click();
  // The opacity `control` is drawn at (1 for a control that does not fade).
  double OpacityOf(const QWidget* control) const;

 private:
  struct TFade;
  void SetEditMode(bool on);
  void FadeTo(QWidget* control, bool shown);

  bool FEditMode = false;
  std::vector<std::unique_ptr<TFade>> FFades;
};

void RegisterdAppsScreen();
