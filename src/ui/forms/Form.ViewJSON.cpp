#include "Form.ViewJSON.h"

#include <QScrollBar>
#include <QVBoxLayout>
#include <array>
#include <nlohmann/json.hpp>

#include "Forms.Palette.h"
#include "Frame.PageState.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

namespace {

struct TJSONMark {
  const char* Key;  // as it stands before its value
  int Length;       // the part coloured: the quoted key
  uint32_t Color;
};
constexpr std::array<TJSONMark, 2> kJSONMarks{
    {{"\"txid\":", 6, kJsonTxidKey}, {"\"transactions\":", 14, kJsonTransactionsKey}}};

}  // namespace

QString HighlightedJSON(const nlohmann::json& json) {
  // Replacing bad UTF-8 keeps a text from outside showable instead of failing.
  const std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  QString html;
  size_t at = 0;
  while (at < text.size()) {
    size_t next = std::string::npos;
    const TJSONMark* mark = nullptr;
    for (const TJSONMark& m : kJSONMarks) {
      const size_t found = text.find(m.Key, at);
      if (found < next) {
        next = found;
        mark = &m;
      }
    }
    if (mark == nullptr) break;
    html += QString::fromStdString(text.substr(at, next - at)).toHtmlEscaped();
    html += QStringLiteral("<span style=\"color:%1\">").arg(ArgbColor(mark->Color).name()) +
            QString::fromStdString(text.substr(next, static_cast<size_t>(mark->Length))).toHtmlEscaped() +
            QStringLiteral("</span>");
    at = next + static_cast<size_t>(mark->Length);
  }
  html += QString::fromStdString(text.substr(std::min(at, text.size()))).toHtmlEscaped();
  return QStringLiteral("<pre style=\"white-space:pre-wrap\">") + html + QStringLiteral("</pre>");
}

TViewJSONForm::TViewJSONForm() {
  setWindowTitle("Zentalor");
  resize(TBaseForm::kWidth, TBaseForm::kHeight);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  Rectangle1 = new TRectangle;
  Rectangle1->FillColor = kAccent;
  auto* header = new QVBoxLayout(Rectangle1);
  header->setContentsMargins(kScreenMargin, 12, kScreenMargin, 16);
  Rectangle8 = new TClickRectangle;
  Rectangle8->FillColor = 0;
  auto* back = new QVBoxLayout(Rectangle8);
  back->setContentsMargins(0, 4, 0, 4);
  Label5 = MakeLabel(nullptr, UIText(TUIText::Back), kTypeBody, kWhite);
  Label5->setAttribute(Qt::WA_TransparentForMouseEvents);
  back->addWidget(Label5);
  Rectangle8->OnClick = [this] { Rectangle8Click(); };
  header->addWidget(Rectangle8, 0, Qt::AlignLeft);
  Label17 = MakeLabel(nullptr, UIText(TUIText::Transactions), kTypeHeadline, kWhite);
  header->addWidget(Label17);
  column->addWidget(Rectangle1);

  Card = new TRectangle;
  Card->FillColor = kWhite;
  auto* card = new QVBoxLayout(Card);
  card->setContentsMargins(0, 0, 0, 0);
  QVBoxLayout* rows = nullptr;
  VertScrollBox1 = MakeVertScrollBox(rows, kScreenMargin, kScreenMargin, kScreenMargin, kScreenMargin);
  VertScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Text1 = MakeLabel(nullptr, {}, kTypeCaption, kHeadline);
  Text1->setTextFormat(Qt::RichText);
  Text1->setWordWrap(true);
  Text1->setTextInteractionFlags(Qt::TextSelectableByMouse);
  rows->addWidget(Text1);
  Empty = new TEmptyStateFrame("copy", UIText(TUIText::NoInfo));
  rows->addWidget(Empty);
  Text1->hide();
  rows->addStretch();
  card->addWidget(VertScrollBox1);
  column->addWidget(Card, 1);
  SetTextWeightMediumAll({Label17, Label5});
}

void TViewJSONForm::ShowJSON(const nlohmann::json& json) {
  VertScrollBox1->verticalScrollBar()->setValue(0);
  // An empty answer says so rather than leaving a blank page.
  const bool empty = json.is_null() || (json.is_structured() && json.empty());
  Text1->setText(empty ? QString() : HighlightedJSON(json));
  Text1->setVisible(!empty);
  Empty->setVisible(empty);
  Show();
}

void TViewJSONForm::Rectangle8Click() {
  GuardedCall([] { UI().Backward(); });
}

void RegisterViewJSONScreen() {
  RegisterScreen(TScreenSlot::ViewJSON, [] { return new TViewJSONForm; });
}
