#include "Form.WelcomeNew.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <utility>

#include "App.Intf.h"
#include "Lib.Folders.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.BrushAnimation.h"
#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.PlatformServices.h"
#include "UI.Rectangle.h"

namespace {

constexpr uint32_t kTitleColor = kHeadline;
constexpr uint32_t kBodyColor = kSecondary;

// A wrapped label that asks for the height of its text at its width, so that
// the cards grow with their texts. Those heights are kept for the last few
// widths while the text, font and margins stay: as the window takes its size,
// the layout asks for each of them again and again, in turns, and each answer
// lays the whole text out.
class TWrapLabel final : public QLabel {
 public:
  TWrapLabel() { setWordWrap(true); }

  int heightForWidth(int width) const override {
    if (text() != FText || font() != FFont) {
      FHeights.fill({-1, 0});
      FText = text();
      FFont = font();
    }
    for (const auto& [known, height] : FHeights)
      if (known == width) return height;
    const int height = QLabel::heightForWidth(width);
    FHeights[FNext] = {width, height};
    FNext = (FNext + 1) % FHeights.size();
    return height;
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    setMinimumHeight(heightForWidth(width()));
  }
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::ContentsRectChange) FHeights.fill({-1, 0});
    QLabel::changeEvent(event);
  }

 private:
  // Width, height; a width of -1 is none.
  mutable std::array<std::pair<int, int>, 4> FHeights{{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
  mutable size_t FNext = 0;
  mutable QString FText;
  mutable QFont FFont;
};

QLabel* AddLabel(QVBoxLayout* layout, const QString& text, TTypeStep pointSize, uint32_t color,
                 bool centred) {
  QLabel* label = new TWrapLabel;
  label->setText(text);
  QFont font = label->font();
  SetFontSize(font, pointSize);
  label->setFont(font);
  SetLabelColor(label, color);
  if (centred) label->setAlignment(Qt::AlignHCenter);
  layout->addWidget(label);
  return label;
}

QLabel* AddTitle(QVBoxLayout* layout, TUIText number, TTypeStep pointSize = kTypeHeadline) {
  QLabel* label = AddLabel(layout, UIText(number), pointSize, kTitleColor, true);
  SetTextWeightMedium(label);
  return label;
}

void AddBody(QVBoxLayout* layout, const QString& text) {
  AddLabel(layout, text, kTypeBody, kBodyColor, false);
}

void AddImage(QVBoxLayout* layout, const char* style) {
  auto* image = new TImagePanel(nullptr, style);
  image->setFixedHeight(120);
  layout->addWidget(image);
}

// A white card holding its own column of rows.
QVBoxLayout* AddCard(QVBoxLayout* layout) {
  auto* card = new TRectangle;
  card->FillColor = kWhite;
  card->XRadius = card->YRadius = kPanelRadius;
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(20, 20, 20, 20);
  layout->addWidget(card);
  return column;
}

// Runs `action` once, after the event loop has handled the first paint of
// `widget` (its picture is then on the screen), and goes.
class TAfterFirstPaint final : public QObject {
 public:
  TAfterFirstPaint(QWidget* widget, std::function<void()> action)
      : QObject(widget), FAction(std::move(action)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QMetaObject::invokeMethod(
          this,
          [this] {
            FAction();
            deleteLater();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  std::function<void()> FAction;
};

}  // namespace

TWelcomeNew::TWelcomeNew() {
  setWindowTitle("Zentalor");
  resize(375, 780);
  OnOpenURL = [](const std::string& url) { OpenLinkOrSay(url); };
  auto* main = new TRectangle(this);
  main->FillColor = kBackground;
  auto* mainLayout = new QVBoxLayout(this);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  mainLayout->addWidget(main);
  TabControl = new QStackedWidget(main);
  auto* tabLayout = new QVBoxLayout(main);
  tabLayout->setContentsMargins(0, 4, 0, 0);
  tabLayout->addWidget(TabControl);
  // The first page alone is laid out before the window first shows: laying
  // out the texts of the others would delay it several times over. They are
  // made once it is on the screen, or when the user leaves it first.
  TabControl->addWidget(MakePage(0));
  NavigationBars[0]->BackButton->hide();
  new TAfterFirstPaint(NextButtons[0], [this] { MakeLaterPages(); });
  QObject::connect(TabControl, &QStackedWidget::currentChanged, this,
                   [this](int index) { TabControlChange(index); });
  OnShow = [this] { FormShow(); };
}

QWidget* TWelcomeNew::MakePage(int index) {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 20);
  column->setSpacing(0);
  NavigationBars[index] = new TNewNavigationBarFrame;
  NavigationBars[index]->setFixedHeight(TNewNavigationBarFrame::kHeight);
  column->addWidget(NavigationBars[index]);
  NavigationBars[index]->SkipLable->OnClick = [this, index] { SkipClick(index); };
  NavigationBars[index]->BackButton->OnClick = [this, index] { BackButtonClick(index); };

  ScrollContents[index] = new TScrollBox;
  ScrollContents[index]->setFrameShape(QFrame::NoFrame);
  QPalette background = ScrollContents[index]->palette();
  background.setColor(QPalette::Window, ArgbColor(kBackground));
  ScrollContents[index]->setPalette(background);
  ScrollContents[index]->viewport()->setAutoFillBackground(true);
  auto* content = new QWidget;
  auto* rows = new QVBoxLayout(content);
  rows->setContentsMargins(20, 20, 20, 20);
  rows->setSpacing(16);
  FillPage(index, rows);
  rows->addStretch();
  ScrollContents[index]->setWidget(content);
  // A text the button would cut ends on its last whole line, a gap above it.
  ScrollContents[index]->SetEndOnWholeRow(true);
  column->addWidget(ScrollContents[index], 1);
  column->addSpacing(kSpaceMedium);

  TToolButton* next =
      new TFilledButton(UIText(index == kLastPage ? TUIText::WelcomeStartWork : TUIText::Next), kAccent);
  // As wide as the page less its margins.
  next->setFixedHeight(50);
  next->OnClick = [this, index] { NextButtonClick(index); };
  AddTouchAnimation(next, TBrushAnimationKind::Ripple, kWhite, false);
  NextButtons[index] = next;
  auto* buttonRow = new QHBoxLayout;
  buttonRow->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  buttonRow->addWidget(next);
  column->addLayout(buttonRow);
  return page;
}

void TWelcomeNew::MakeLaterPages() {
  if (TabControl->count() == kPageCount) return;
  for (int page = 1; page < kPageCount; ++page) TabControl->addWidget(MakePage(page));
  NavigationBars[kLastPage]->SkipLable->hide();
  UpdateStartWork();
}

void TWelcomeNew::FillPage(int index, QVBoxLayout* content) {
  switch (index) {
    case 0:
      AddTitle(content, TUIText::Welcome, kTypeDisplay);
      AddLabel(content, UIText(TUIText::ToZentalorPlatform), kTypeTitle, kTitleColor, true);
      AddBody(content, UIText(TUIText::WelcomeTakeTimeToRead));
      AddBody(content, UIText(TUIText::CannotRefundIfPhishedOrLostSeed));
      AddBody(content,
              UIText(TUIText::AgreeLostSeedCannotBeRecoveredNew) + UIText(TUIText::OnlyYouControlAccount));
      break;
    case 1:
      AddTitle(content, TUIText::PassphraseThingsToKnow);
      AddBody(content, UIText(TUIText::PassphraseAskedWhenRegistering));
      AddImage(content, "WelcomeTwoOneImage");
      AddBody(content, UIText(TUIText::PassphraseCentralizedServices));
      AddBody(content, UIText(TUIText::PassphraseDecentralizedPlatformNew));
      break;
    case 2:
      AddTitle(content, TUIText::PassphraseSomeDetails);
      AddImage(content, "WelcomeThreeOneImage");
      AddBody(content, UIText(TUIText::PassphraseWalletIsAnonymous));
      AddImage(content, "WelcomeThreeTwoImage");
      AddBody(content, UIText(TUIText::PassphrasePasswordProtectsDevice));
      AddBody(content, UIText(TUIText::PassphraseNotInMemory));
      AddImage(content, "WelcomeThreeThreeImage");
      AddBody(content, UIText(TUIText::PassphraseLostMeansAccessLost));
      break;
    case 3: {
      AddTitle(content, TUIText::PhishingHowToProtect);
      AddImage(content, "WelcomeFourOneImage");
      // The card grows with its wrapped texts (the layout sizes it).
      QVBoxLayout* card = AddCard(content);
      AddTitle(card, TUIText::PhishingWhatIs, kTypeTitle);
      AddLabel(card, UIText(TUIText::PhishingIsFraudNew), kTypeBody, kSecondaryDark, false);
      const TUIText advice[] = {TUIText::PhishingDoNotOpenLinks, TUIText::PhishingCheckForUpdates,
                                TUIText::PhishingUseOfficialSoftware};
      for (int line = 0; line < 3; ++line)
        AddBody(content, QString::number(line + 1) + ". " + UIText(advice[line]));
      break;
    }
    default: {
      AddTitle(content, TUIText::ConfirmAndStart);
      AddBody(content, UIText(TUIText::WelcomeDataEncryptedOnDevice));
      QVBoxLayout* card = AddCard(content);
      // The text table writes "&&" for one ampersand (a mnemonic escape).
      AddTitle(card, TUIText::TermsAndRulesTitle, kTypeTitle)
          ->setText(UIText(TUIText::TermsAndRulesTitle).replace("&&", "&"));
      for (int row = 0; row < 3; ++row) {
        auto* line = new QHBoxLayout;
        TermsAndRulesCheckBoxes[row] = new QCheckBox;
        ApplyAppStyle(TermsAndRulesCheckBoxes[row], "CheckBoxStyle");
        QObject::connect(TermsAndRulesCheckBoxes[row], &QCheckBox::toggled, this,
                         [this] { UpdateStartWork(); });
        line->addWidget(TermsAndRulesCheckBoxes[row], 0, Qt::AlignTop);
        if (row == 0) {
          line->addWidget(
              AddLabel(card, UIText(TUIText::WelcomeFundsStoredOnDevice), kTypeBody, kBodyColor, false), 1);
        } else {
          auto* text = new TTextFrame;
          QFont font = text->Label1->font();
          SetFontSize(font, kTypeBody);
          text->Label1->setFont(font);
          text->FFont = font;
          QPalette palette = text->Label1->palette();
          palette.setColor(QPalette::WindowText, ArgbColor(kBodyColor));
          text->Label1->setPalette(palette);
          text->SetLinkText(UIText(row == 1 ? TUIText::ReadAndAgreePrivacyPolicyLinked
                                            : TUIText::ReadAndAgreeTermsOfUseLinked),
                            kLinkColor);
          text->FLinkProc = [this](const QString& link) {
            if (OnOpenURL) OnOpenURL(link.toStdString());
          };
          (row == 1 ? TextFrameOne : TextFrameTwo) = text;
          line->addWidget(text, 1);
        }
        NameAfter(TermsAndRulesCheckBoxes[row], line->itemAt(1)->widget());
        card->addLayout(line);
      }
      break;
    }
  }
}

void TWelcomeNew::closeEvent(QCloseEvent* event) {
  ClearFormFocus(this);
  TBaseForm::closeEvent(event);
}

void TWelcomeNew::SetHeaderOffset(float offset, float) {
  setContentsMargins(0, static_cast<int>(offset), 0, 0);
}

void TWelcomeNew::FormShow() {
  for (TScrollBox* box : ScrollContents)
    if (box != nullptr) ScrollBoxScrollTo(box, 0, 0, false);
  for (QCheckBox* box : TermsAndRulesCheckBoxes)
    if (box != nullptr) box->setChecked(false);
  TabControl->setCurrentIndex(0);
  FTab = 0;
}

void TWelcomeNew::UpdateStartWork() {
  const bool agreed = std::all_of(TermsAndRulesCheckBoxes.begin(), TermsAndRulesCheckBoxes.end(),
                                  [](const QCheckBox* box) { return box->isChecked(); });
  TToolButton* start = NextButtons[kLastPage];
  start->setEnabled(agreed);
  start->SetOpacity(agreed ? 1 : kDisabledOpacity);
}

void TWelcomeNew::TabControlChange(int index) {
  if (index != kLastPage) FTab = index;
}

void TWelcomeNew::NextButtonClick(int page) {
  MakeLaterPages();
  if (page < kLastPage) {
    TabControl->setCurrentIndex(page + 1);
    return;
  }
  for (QCheckBox* box : TermsAndRulesCheckBoxes) {
    if (!box->isChecked()) {
      UI().ShowMessage(GetUIText(TUIText::ConfirmAgreementContinue));
      return;
    }
  }
  AppCore().StartWork();
}

void TWelcomeNew::SkipClick(int page) {
  if (page == kLastPage) return;
  MakeLaterPages();
  if (page == 3) FTab = 3;
  TabControl->setCurrentIndex(kLastPage);
}

void TWelcomeNew::BackButtonClick(int page) {
  if (page <= 0) return;
  if (page < kLastPage || FTab == page - 1) {
    TabControl->setCurrentIndex(page - 1);
  } else if (FTab >= 0 && FTab <= 2) {
    TabControl->setCurrentIndex(FTab);
  }
}

void RegisterWelcomeScreen() {
  RegisterScreen(TScreenSlot::WelcomeNew, [] { return new TWelcomeNew; });
}
