/*
 * Builds a scrolling settings page in which the header buttons and each row's controls are
 * overlapping pairs, and cross-fades them when the page changes between its normal and its edit
 * mode. The constructor creates the widgets first, then one TFade for each fading control, then
 * puts the edit-mode halves into their faded-out state. Later changes go through SetEditMode,
 * which calls FadeTo for both halves of a pair; the end of a fade then settles the stacking order
 * and whether a switch is enabled.
 */
#include "Form.dApps.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.Path.h"

// One control's fade: its opacity and the animation towards shown or hidden.
struct TdAppsForm::TFade {
  QWidget* Control = nullptr;
  double Opacity = 1;
  bool Shown = true;
  TValueAnimation Animation;
};

namespace {

constexpr int kAppIconSide = 36;

struct TAppRow {
  TUIText Name;
  const char* Icon;
};
// Index i ties kAppRows[i] to Switches[i] and EditButtons[i], so the table needs at least
// kAppCount entries, in the order the rows appear.
constexpr TAppRow kAppRows[] = {{TUIText::Exchange, "logo_dex"},
                                {TUIText::Chat, "logo_chat"},
                                {TUIText::Storage, "logo_storage"},
                                {TUIText::MenuNode, "logo_node"}};

QLabel* SectionText(QBoxLayout* rows, const QString& text, TTypeStep size, uint32_t color) {
  QLabel* label = AddWrappedLabel(rows, text, size, color);
  // The scroll box is made without side margins, so the text brings its own.
  label->setContentsMargins(kScreenMargin, 12, kScreenMargin, 6);
  return label;
}

}  // namespace

TdAppsForm::TdAppsForm() {
  QVBoxLayout* column = MakeFormPage(this);
  // "Change" and "Done" take turns in one place.
  auto* modes = new QWidget;
  modes->setMinimumSize(90, 44);
  auto* modeGrid = new QGridLayout(modes);
  modeGrid->setContentsMargins(0, 0, 0, 0);
  Label9 = MakeHeaderTextButton(TUIText::ButtonChange);
  Label9->OnClick = [this] { Label9Click(); };
  Label10 = MakeHeaderTextButton(TUIText::ButtonDone);
  Label10->OnClick = [this] { Label10Click(); };
  modeGrid->addWidget(Label9, 0, 0);
  modeGrid->addWidget(Label10, 0, 0);
  Back = AddSettingsBackLink(column, modes);
  Back.Link->OnClick = [this] { Label5Click(); };
  AddSettingsTitle(column, UIText(TUIText::DApps));

  QVBoxLayout* rows = nullptr;
  AddControlledScrollBox(this, column, rows, TPageScroll::Vertical, {0, 0, 0, kScreenMargin});
  rows->setSpacing(1);
  swtchAutoload = AddSwitchRow(rows, UIText(TUIText::ShowOnMainPage), true);
  swtchAutoload->FOnChange = [] { UI().ShowUnderConstruction(); };
  SetTextWeightMedium(SectionText(rows, UIText(TUIText::MyApplications), kTypeTitle, kHeadline));
  for (int i = 0; i < kAppCount; ++i) {
    auto* icon = new TImagePanel(nullptr, kAppRows[i].Icon);
    icon->setFixedSize(kAppIconSide, kAppIconSide);
    QWidget* row = nullptr;
    TShapeSwitchFrame* toggle = AddSwitchRow(rows, UIText(kAppRows[i].Name), true, icon, &row);
    toggle->FOnChange = [] { UI().ShowUnderConstruction(); };
    Switches[i] = toggle;
    // The edit button lies where the switch is; the one shown is on top.
    auto* edit = new TClickRectangle;
    edit->FillColor = 0;
    edit->setFixedSize(32, 32);
    auto* inside = new QHBoxLayout(edit);
    // 4 on each side of 32 leaves the dots a square of 24.
    inside->setContentsMargins(4, 4, 4, 4);
    auto* dots = new TPath;
    dots->Data = KitIcon("menu");
    dots->SetFillColor(kSecondary);
    // Lets a tap on the dots reach the edit button around them.
    dots->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(dots);
    edit->OnClick = [] { UI().ShowUnderConstruction(); };
    auto* line = static_cast<QHBoxLayout*>(row->layout());
    // The index is read before the switch is taken out, so that the holder goes into the same
    // place in the row. Adding the switch to the holder's grid makes it a sibling of the edit
    // button, which raise() and lower() need to order the two.
    const int at = line->indexOf(toggle);
    line->removeWidget(toggle);
    auto* place = new QWidget;
    auto* stack = new QGridLayout(place);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(edit, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    stack->addWidget(toggle, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    line->insertWidget(at, place);
    EditButtons[i] = edit;
  }
  SectionText(rows, UIText(TUIText::DeFiAsWidgetsOnMainPage), kTypeSmall, kSecondary);
  rows->addStretch();

  // This list and the one below name the rows by index, so a change of kAppCount has to be carried
  // into both: FadeTo passes over a control that has no fade.
  for (QWidget* control :
       std::initializer_list<QWidget*>{Label9, Label10, EditButtons[0], EditButtons[1], EditButtons[2],
                                       EditButtons[3], Switches[0], Switches[1], Switches[2], Switches[3]}) {
    // Allocated on its own so that f, which the callbacks keep, stays valid when FFades grows.
    auto fade = std::make_unique<TFade>();
    TFade* f = fade.get();
    f->Control = control;
    f->Animation.Duration = kFadeDuration;
    // With the getter below, a fade reversed halfway goes on from the opacity reached instead of
    // jumping.
    f->Animation.StartFromCurrent = true;
    f->Animation.Getter = [f] { return f->Opacity; };
    f->Animation.Setter = [f](double value) {
      f->Opacity = value;
      ApplyOpacity(f->Control, value);
    };
    // Shown is read when the fade ends, so the latest direction decides. A faded-out control still
    // occupies the shared place, hence the one shown has to be on top.
    f->Animation.OnFinish = [f] {
      if (f->Shown) {
        f->Control->raise();
      } else {
        f->Control->lower();
      }
      // A switch is kept from taps by being disabled, the other controls by the mouse attribute
      // that SetEditMode sets.
      if (dynamic_cast<TShapeSwitchFrame*>(f->Control) != nullptr) f->Control->setEnabled(f->Shown);
    };
    FFades.push_back(std::move(fade));
  }
  // "Done" and the edit buttons start faded out and take no taps.
  for (QWidget* control : std::initializer_list<QWidget*>{Label10, EditButtons[0], EditButtons[1],
                                                          EditButtons[2], EditButtons[3]}) {
    for (const auto& fade : FFades) {
      if (fade->Control != control) continue;
      fade->Shown = false;
      // Called directly, without an animation, so that Opacity matches what is drawn and the first
      // fade-in begins at 0. OnFinish does not run here, hence the lower() that follows.
      fade->Animation.Setter(0);
      control->lower();
      control->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
  }
}

// Defined here because destroying FFades needs the complete TFade, which the header only declares.
TdAppsForm::~TdAppsForm() = default;

// During a fade this is the value last set, not the target.
double TdAppsForm::OpacityOf(const QWidget* control) const {
  for (const auto& fade : FFades)
    if (fade->Control == control) return fade->Opacity;
  return 1;
}

void TdAppsForm::FadeTo(QWidget* control, bool shown) {
  for (const auto& fade : FFades) {
    if (fade->Control != control) continue;
    fade->Shown = shown;
    fade->Animation.StopValue = shown ? 1 : 0;
    fade->Animation.Start();
  }
}

// Colours and mouse attributes change at once while the opacities take kFadeDuration, so a header
// button that is fading out already ignores taps.
void TdAppsForm::SetEditMode(bool on) {
  FEditMode = on;
  FadeTo(Label9, !on);
  FadeTo(Label10, on);
  Label9->setAttribute(Qt::WA_TransparentForMouseEvents, on);
  Label10->setAttribute(Qt::WA_TransparentForMouseEvents, !on);
  const uint32_t color = on ? kEditColor : kNormalColor;
  SetLabelColor(Back.Label, color);
  Back.Arrow->SetFillColor(color);
  for (int i = 0; i < kAppCount; ++i) {
    FadeTo(Switches[i], !on);
    FadeTo(EditButtons[i], on);
    EditButtons[i]->setAttribute(Qt::WA_TransparentForMouseEvents, !on);
  }
}

// The check keeps a repeated call from starting the fades again.
void TdAppsForm::Label9Click() {
  if (!FEditMode) SetEditMode(true);
}

void TdAppsForm::Label10Click() {
  if (FEditMode) SetEditMode(false);
}

// While editing, the first tap only leaves the edit mode; it takes a second one to leave the page.
void TdAppsForm::Label5Click() {
  if (FEditMode) return Label10Click();
  UI().Backward();
}

void RegisterdAppsScreen() {
  RegisterScreen(TScreenSlot::dApps, [] { return new TdAppsForm; });
}
