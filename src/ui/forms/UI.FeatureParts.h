#pragma once
// Parts several feature screens share: the skeleton of a screen (its page
// column and main scroll box), a wrapped text in a column, a scroll box that
// lets its window's colour show through, the actions bar with a product logo,
// and a header text button. Main thread only.

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <cstdint>
#include <functional>
#include <optional>

#include "Frame.ActionsNavigationBar.h"
#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.KitButton.h"
#include "UI.ScrollBox.h"

// A kit label that wraps its text, added to `rows`.
QLabel* AddWrappedLabel(QBoxLayout* rows, const QString& text, TTypeStep size, uint32_t color);
// A vertical scroll box (MakeVertScrollBox) without a horizontal bar and
// without a background of its own.
TScrollBox* MakeClearScrollBox(QVBoxLayout*& rows, int left, int top, int right, int bottom);
class TBaseForm;
class TBaseFrame;
// The skeleton of a screen, in two steps around its bar. MakeFormPage gives
// `form` the layout's default size and its window `color` (the palette's when
// none) and lays it out as one column (MakePageColumn), which it returns for
// the bar. AddControlledScrollBox then adds the main scroll box under the bar,
// taking the column's remaining room; it is what the touch glide of `form`
// controls. Its content column, with `margins`, comes back in `rows`.
QVBoxLayout* MakeFormPage(TBaseForm* form, std::optional<uint32_t> color = std::nullopt);
// How the main scroll box draws: Both, a plain MakeVertScrollBox (a
// horizontal bar when the content is wider); Vertical, without a horizontal
// bar; Clear, a MakeClearScrollBox.
enum class TPageScroll { Both, Vertical, Clear };
TScrollBox* AddControlledScrollBox(TBaseForm* form, QVBoxLayout* column, QVBoxLayout*& rows, TPageScroll kind,
                                   QMargins margins);
TScrollBox* AddControlledScrollBox(TBaseFrame* frame, QVBoxLayout* column, QVBoxLayout*& rows,
                                   TPageScroll kind, QMargins margins);
// The actions bar with the logo `logoStyle`, added to `column`.
TActionsNavigationBarFrame* AddActionsBar(QBoxLayout* column, const std::string& logoStyle);
// A text button of a header: its caption (text `textNumber`) alone, right-aligned.
TClickRectangle* MakeHeaderTextButton(TUIText textNumber);

// The kit's rounded search field, its hint "Search".
QLineEdit* MakeSearchEdit();

class TClosedBarFrame;
// The page of a slide-in panel: `panel` white, laid out as a column with the
// title bar on top (`caption`; its close button runs `onClose`) and a bottom
// margin. Returns the column; the bar in `bar`.
QVBoxLayout* MakeClosedBarPage(QWidget* panel, const QString& caption, TClosedBarFrame*& bar,
                               std::function<void()> onClose);
class TLoadingStateFrame;
// The loading state of a page whose content waits for its data, and under it
// that content's column (`spacing` between its rows, no margins), both added
// to `rows`; the loading state is marked for the fit checks. Returns the
// column; the loading state in `loading`, the content widget in `content`.
QVBoxLayout* AddLoadingAndContent(QBoxLayout* rows, int spacing, TLoadingStateFrame*& loading,
                                  QWidget*& content);
// A column at the screen's side margins for the buttons under a page's
// content, added to `column`.
QVBoxLayout* AddButtonColumn(QVBoxLayout* column);
