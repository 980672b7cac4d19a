#pragma once
// One named parameter of an NFT: in the creation screen the user types the
// parameter's name, in the copies screen the value of a named parameter.
// Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <string>

#include "UI.NftRows.h"

class TNftValueFrame : public QWidget {
 public:
  static constexpr int kMaxLength = 20;
  explicit TNftValueFrame(QWidget* parent = nullptr);

  QLabel* ParameterLabel;
  QLineEdit* ParameterEdit;
  TClickRectangle* ClearButton;
  std::string FParamName;
  std::function<void(TNftValueFrame*)> FOnRemoveClick;

  void ClearButtonClick();
  void SetPrompt(const std::string& text);
  // Shows the name with its first character upper-cased.
  void SetParamName(const std::string& name);
  std::string GetValue() const;
  void SetValue(const std::string& text);
};
