#pragma once
// The JSON viewer: a value indented by 2 under a blue header, the keys
// "txid" marked red and "transactions" blue; "Back" goes back. Shown only by
// the UI core's ShowJSON, which nothing calls.

#include <QLabel>

#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TEmptyStateFrame;

class TViewJSONForm : public TForm, public IViewJSONForm {
 public:
  TViewJSONForm();

  TRectangle* Rectangle1;
  QLabel* Label17;
  TClickRectangle* Rectangle8;
  QLabel* Label5;
  TRectangle* Card;
  TScrollBox* VertScrollBox1;
  QLabel* Text1;
  // In place of the text while there is none.
  TEmptyStateFrame* Empty;

  // IViewJSONForm
  void ShowJSON(const nlohmann::json& json) override;

  void Rectangle8Click();
};

// The JSON text as shown: the value indented by 2, HTML-escaped, each
// "\"txid\"" of a key in red and each "\"transactions\"" of a key in blue.
QString HighlightedJSON(const nlohmann::json& json);

void RegisterViewJSONScreen();
