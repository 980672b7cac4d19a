#pragma once
// The named parameters of an NFT, at most three rows above the "Add
// parameter" button. Editable (creation): the user types the names, rows can
// be removed and are numbered "Parameter #n". Fixed (copies of a
// collection): the names come from the NFT, the user types the values, and
// there is neither an add row nor a remove button. Removed rows stay owned by
// the list and are reused. The texts are handed out as compact JSON objects
// keyed "a", "b", "c", every character outside 32..127 escaped as \uXXXX.
// Main thread only.

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <string>
#include <vector>

#include "Frame.NftValue.h"

class TNftValuesFrame : public QWidget {
 public:
  static constexpr size_t kMaxRows = 3;
  explicit TNftValuesFrame(QWidget* parent = nullptr);

  QWidget* AddValueLayout;
  TClickRectangle* AddButton;
  QLabel* AddLabel;
  bool FCanChange = false;

  void SetCanChange(bool value);
  void AddButtonClick();
  void RemoveButtonClick(QWidget* sender);
  void Reset();
  // The non-empty texts keyed by consecutive letters from "a".
  std::string GetKeys() const;
  // The non-empty texts, each keyed by its row: "a" the first, "c" the third.
  std::string GetValues() const;
  // One fixed-name row per comma-separated name of `text`; an empty text
  // gives one row "Parameter #1". A JSON object gives one row per member,
  // named by its value.
  void SetKeys(const std::string& text);
  const std::vector<TNftValueFrame*>& Rows() const { return FRows; }

 private:
  void AddRow(const std::string& name, const std::string& prompt);
  void Detach(TNftValueFrame* row);
  void Renumber();
  std::string ParameterJSON(bool keyEveryRow) const;
  QVBoxLayout* FColumn;
  std::vector<TNftValueFrame*> FRows;
  std::vector<TNftValueFrame*> FSpare;
};
