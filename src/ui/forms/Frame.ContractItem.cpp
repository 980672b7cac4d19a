#include "Frame.ContractItem.h"

#include <QVBoxLayout>

#include "Frame.AccountItem.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

namespace {

// A segment of a URI longer than this cannot sit whole on the row's line and
// may break anywhere; shorter ones break only after "/" and "_".
constexpr int kWholeSegmentLength = 28;

// The URI with its break opportunities after the path's slashes and the
// system name's underscores, so that a name wraps between its parts.
QString BreakBetweenParts(const std::string& uri) {
  QString shown;
  QString segment;
  const auto flush = [&] {
    shown += segment.size() > kWholeSegmentLength ? BreakAnywhere(segment.toStdString()) : segment;
    segment.clear();
  };
  for (const QChar c : QString::fromStdString(uri)) {
    segment += c;
    if (c == '/' || c == '_') {
      flush();
      shown += kBreakAnywhere;
    }
  }
  flush();
  return shown;
}

// The vendor's initials: the first letters of its first two words.
QString Initials(const std::string& name) {
  const QStringList words = QString::fromStdString(name).split(' ', Qt::SkipEmptyParts);
  QString initials;
  for (qsizetype i = 0; i < words.size() && i < 2; ++i) initials += words[i].left(1);
  return initials.toUpper();
}

}  // namespace

TContractItemFrame::TContractItemFrame(QWidget* parent) : TProductItemFrame(parent) {
  Background->FillColor = 0;
  SetLabelColor(lblTitleAsset, kHeadline);
  Line->FillColor = kStakingStroke;
  imgSymbol->StyleLookup = "acc_logo_0";
  // The emblem is the vendor's, as an account's is its name's: a colour of
  // the name under its initials.
  auto* inside = new QVBoxLayout(imgSymbol);
  inside->setContentsMargins(0, 0, 0, 0);
  lblInitials = MakeLabel(nullptr, {}, kTypeBody, kWhite);
  lblInitials->setAlignment(Qt::AlignCenter);
  lblInitials->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetTextWeightMedium(lblInitials);
  // Letters of the vendor's name, whatever the language.
  lblInitials->setProperty("ztRole", "data");
  inside->addWidget(lblInitials);
}

void TContractItemFrame::SetContract(const Queries::TContract& contract) {
  Contract = contract;
  imgSymbol->StyleLookup = AccountEmblemStyle(contract.Name);
  imgSymbol->update();
  lblInitials->setText(Initials(contract.Name));
  SetContent(QString::fromStdString(contract.Name), BreakBetweenParts(contract.URI));
}

void TContractItemFrame::SetCorners(uint8_t corners) {
  Background->Corners = corners;
  Background->update();
}
