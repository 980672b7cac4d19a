#include "FitChecks.h"
#include "UI.KitMarkers.h"

#include <cxxabi.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "Frame.PickerView.h"
#include "Frame.RecyclerView.h"
#include "Frame.Slider.h"
#include "Frame.StackView.h"
#include "Frame.Switch.h"
#include "Frame.Text.h"
#include "UI.EmblemArt.h"
#include "UI.FigureLabel.h"
#include "UI.Form.h"
#include "UI.FrameHelpers.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.KitLabel.h"
#include "UI.MessageForms.h"
#include "UI.OverlayPopup.h"
#include "UI.PairSlash.h"
#include "UI.Path.h"
#include "UI.Resources.h"

namespace {

std::string ClassName(const QWidget* widget) { return FitClassName(widget); }

QString Role(const QWidget* widget) { return widget->property("ztRole").toString(); }

// `widget` or one of its containers up to `form` has the role.
bool HasRole(const QWidget* widget, const QWidget* form, const char* role) {
  for (const QWidget* w = widget; w != nullptr; w = w == form ? nullptr : w->parentWidget())
    if (Role(w) == QLatin1String(role)) return true;
  return false;
}

bool IsInside(const QWidget* widget, const QWidget* container) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
    if (w == container) return true;
  return false;
}

QRect RectIn(const QWidget* widget, const QWidget* form) {
  return QRect(widget->mapTo(form, QPoint(0, 0)), widget->size());
}

// What of `widget` can show: its rectangle cut by each of its containers.
QRect VisibleRect(const QWidget* widget, const QWidget* form) {
  QRect rect = RectIn(widget, form);
  for (const QWidget* w = widget->parentWidget(); w != nullptr && !rect.isEmpty();
       w = w == form ? nullptr : w->parentWidget())
    rect &= RectIn(w, form);
  return rect;
}

bool IsScrollViewport(const QWidget* widget) {
  auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
  return area != nullptr && area->viewport() == widget;
}

// The content of a scroll box moves: what lies in it is reached by scrolling.
bool InScrollContent(const QWidget* widget, const QWidget* form) {
  for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w == form ? nullptr : w->parentWidget())
    if (IsScrollViewport(w)) return true;
  return false;
}

// Rectangles that meet by more than a hairline: a pixel of anti-aliasing is
// not an overlap.
bool Meet(const QRect& a, const QRect& b) {
  const QRect both = a & b;
  return both.width() > 2 && both.height() > 2;
}

QString PlainText(const QLabel* label) {
  const QString text = label->text();
  if (label->textFormat() == Qt::RichText ||
      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
    return QTextDocumentFragment::fromHtml(text).toPlainText();
  return text;
}

// Where a number stands in a text: digits with their separators, alone
// between spaces (so an address or a file name is not one).
const QRegularExpression& FigurePattern() {
  static const QRegularExpression pattern(QStringLiteral(
      "(?<![\\p{L}\\d_\\-./#@])[+\\-\\x{2212}]?\\d(?:[\\d.,\\x{00A0}\\x{202F}']*\\d)?(?![\\p{L}\\d_])"));
  return pattern;
}

struct TSpan {
  int Start;
  int End;
};

// The figures of a text: numbers of three digits or more, or with a fraction.
std::vector<TSpan> Figures(const QString& text) {
  std::vector<TSpan> spans;
  for (auto it = FigurePattern().globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const QString number = match.captured();
    const auto digits = std::count_if(number.begin(), number.end(), [](QChar c) { return c.isDigit(); });
    if (digits >= 3 || number.contains('.') || number.contains(','))
      spans.push_back({static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedEnd())});
  }
  return spans;
}

// Where a figure ends with its unit ("12.5 QVX", "19%"): a figure is shown
// whole with its unit, so an ellipsis in the unit cuts the figure too.
int FigureWithUnitEnd(const QString& text, const TSpan& figure) {
  static const QRegularExpression unit(QStringLiteral("[\\s\\x{00A0}\\x{202F}]?(\\p{Lu}{2,6}\\b|%|\\$)"));
  const QRegularExpressionMatch match = unit.match(text, figure.End, QRegularExpression::NormalMatch,
                                                   QRegularExpression::AnchorAtOffsetMatchOption);
  return match.hasMatch() ? static_cast<int>(match.capturedEnd()) : figure.End;
}

bool IsKitButton(const QWidget* widget) { return widget->property("ztKitButton").toBool(); }
// A Qt button that draws its own text; a kit button's captions are its labels.
const QAbstractButton* QtButton(const QWidget* widget) {
  return IsKitButton(widget) ? nullptr : qobject_cast<const QAbstractButton*>(widget);
}

// A widget's text as a message shows it.
std::string Describe(const QWidget* widget) {
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(widget)) {
    text = label->text();
  } else if (auto* button = QtButton(widget)) {
    text = button->text();
  } else if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
    text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
  } else if (auto* panel = dynamic_cast<const TImagePanel*>(widget)) {
    text = QString::fromStdString(panel->StyleLookup);
  } else if (dynamic_cast<const TPath*>(widget) != nullptr && widget->parentWidget() != nullptr) {
    return "a path icon of " + Describe(widget->parentWidget());
  } else {
    text = KitCaption(widget);
  }
  if (text.isEmpty()) text = widget->objectName();
  if (text.size() > 60) text = text.left(57) + QStringLiteral("...");
  return ClassName(widget) + (text.isEmpty() ? std::string() : " \"" + text.toStdString() + "\"");
}

// A shown text: a label's or a text button's, where it is drawn in the form.
struct TText {
  const QWidget* Widget;
  QString Text;
  QRect Drawn;
  bool Hidden = false;  // under a card or a sheet drawn over it
};

// A small picture that is drawn: a known bitmap or shape, or a path with a
// shape in a colour.
bool IsIcon(const QWidget* widget) {
  if (widget->width() > 64 || widget->height() > 64) return false;
  if (auto* panel = dynamic_cast<const TImagePanel*>(widget)) {
    if (panel->StyleLookup.empty() || ResourcesForm == nullptr) return false;
    const auto* path = dynamic_cast<const TPathObject*>(ResourcesForm->Resources.Find(panel->StyleLookup));
    return ResourcesForm->GetBitmap(panel->StyleLookup) != nullptr ||
           (path != nullptr && !path->Data.isEmpty());
  }
  auto* path = dynamic_cast<const TPath*>(widget);
  return path != nullptr && !path->Data.isEmpty() && qAlpha(path->FillColor) > 0;
}

// A button that paints something of its own (a hit area over a text does not).
bool IsOpaqueButton(const QWidget* widget) {
  if (auto* rectangle = dynamic_cast<const TClickRectangle*>(widget))
    return qAlpha(rectangle->FillColor) >= 0x40 || rectangle->StrokeColor != 0;
  return QtButton(widget) != nullptr;
}

// A sheet or a popup laid over the whole form: the kit's marked sheets, its
// drawers and popups, and the screens' own drawers until they are marked.
bool IsOverlay(const QWidget* widget) {
  static const std::set<std::string> drawers{
      "TBottomDrawer",          "TMessageFrame",          "TDialogFrame",     "TForgingFrame",
      "TStatisticFrame",        "TZCreatePairsBaseFrame", "TZTermsBaseFrame", "TTokensListBaseFrame",
      "TConfirmOrderBaseFrame", "THistoryFilterBaseFrame"};
  // A dialog's veil (the kit's boxes' too) dims the whole form under it.
  return Role(widget) == QLatin1String("sheet") || dynamic_cast<const TPickerViewFrame*>(widget) != nullptr ||
         dynamic_cast<const TOverlayPopup*>(widget) != nullptr ||
         dynamic_cast<const TDialogFrame*>(widget) != nullptr || drawers.count(ClassName(widget)) != 0;
}

// `widget` lies on an overlay (drawn over the form's bars too).
bool OnOverlay(const QWidget* widget, const QWidget* form) {
  for (const QWidget* w = widget; w != nullptr && w != form; w = w->parentWidget())
    if (IsOverlay(w)) return true;
  return false;
}

// A card or a sheet that hides what lies under it.
bool Hides(const QWidget* widget) {
  if (IsOverlay(widget)) return true;
  if (auto* rectangle = dynamic_cast<const TRectangle*>(widget)) return qAlpha(rectangle->FillColor) >= 0x40;
  return widget->autoFillBackground();
}

bool IsBar(const QWidget* widget) {
  const QString role = Role(widget);
  if (role == QLatin1String("tabBar")) return true;
  static const std::set<std::string> bars{"TNavigationFrame", "TStorageNavigationFrame",
                                          "TNavigationFooterFrame", "TCloudBottomBar"};
  return bars.count(ClassName(widget)) != 0;
}

// What the rules look at, gathered once from the form.
struct TScan {
  const QWidget* Form;
  const TFitContext& Context;
  std::vector<const QWidget*> Widgets;  // visible to the form, in paint order
  std::map<const QWidget*, int> Order;
  std::vector<TText> Texts;
  std::vector<const QWidget*> Bars;
  std::vector<const QWidget*> Hiders;
  QRect Strip;  // the network strip the form paints in its top margin
};

bool DrawnAbove(const TScan& scan, const QWidget* upper, const QWidget* lower) {
  return scan.Order.at(upper) > scan.Order.at(lower) && !IsInside(lower, upper);
}

// `rect` of `widget` lies wholly under a card or a sheet drawn over it.
bool IsHidden(const TScan& scan, const QWidget* widget, const QRect& rect) {
  return std::any_of(scan.Hiders.begin(), scan.Hiders.end(), [&](const QWidget* hider) {
    return !IsInside(hider, widget) && DrawnAbove(scan, hider, widget) &&
           VisibleRect(hider, scan.Form).contains(rect);
  });
}

QRect LabelDrawn(const QLabel* label, const QWidget* form) {
  const QString text = PlainText(label);
  const int margin = label->margin();
  const QRect contents = label->contentsRect().adjusted(margin, margin, -margin, -margin);
  const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
  QRect drawn = label->fontMetrics().boundingRect(contents, flags, text) & label->rect();
  if (drawn.isEmpty()) return {};
  drawn.translate(label->mapTo(form, QPoint(0, 0)));
  return drawn & VisibleRect(label, form);
}

// A widget faded out wholly (a bar between its two modes) shows nothing.
bool Transparent(const QWidget* widget) {
  if (auto* fade = dynamic_cast<const TFadeWidget*>(widget); fade != nullptr && fade->Opacity() < 0.05)
    return true;
  auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(widget->graphicsEffect());
  return effect != nullptr && effect->isEnabled() && effect->opacity() < 0.05;
}

TScan Scan(const QWidget* form, const TFitContext& context) {
  TScan scan{form, context, {}, {}, {}, {}, {}, {}};
  std::function<void(const QWidget*)> walk = [&](const QWidget* widget) {
    scan.Order[widget] = static_cast<int>(scan.Order.size());
    if (widget != form) scan.Widgets.push_back(widget);
    for (QObject* child : widget->children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (w != nullptr && !w->isWindow() && w->isVisibleTo(form) && !Transparent(w)) walk(w);
    }
  };
  walk(form);
  for (const QWidget* widget : scan.Widgets) {
    if (IsBar(widget)) scan.Bars.push_back(widget);
    QRect drawn;
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
      text = PlainText(label).trimmed();
      if (!text.isEmpty()) drawn = LabelDrawn(label, form);
    } else if (auto* button = QtButton(widget)) {
      text = button->text().trimmed();
      if (!text.isEmpty())
        drawn = button->fontMetrics().boundingRect(RectIn(button, form), Qt::AlignCenter, text) &
                VisibleRect(button, form);
    }
    if (!drawn.isEmpty()) scan.Texts.push_back({widget, text, drawn});
  }
  // A text under a card or a sheet drawn over it is not seen; the rules that
  // compare texts leave it out.
  for (const QWidget* widget : scan.Widgets)
    if (Hides(widget)) scan.Hiders.push_back(widget);
  for (TText& text : scan.Texts) text.Hidden = IsHidden(scan, text.Widget, text.Drawn);
  if (auto* shown = dynamic_cast<const TForm*>(form);
      shown != nullptr && shown->OnPaint && form->contentsMargins().top() > 0)
    scan.Strip = QRect(0, 0, form->width(), form->contentsMargins().top());
  return scan;
}

using TFaults = std::vector<TFitFault>;

void Add(TFaults& faults, TFitRule rule, const QWidget* widget, const std::string& detail) {
  faults.push_back({rule, widget != nullptr ? Describe(widget) : std::string("the window"), detail});
}

// Where `widget` shows beyond one of its containers (its window included),
// which cuts it: the container's name, or "" when it lies inside them all. A
// scroll box's viewport bounds it across only; downwards it scrolls. A
// slider bounds its pages downwards only; across they are swiped into view.
std::string OutsideOf(const QWidget* widget, const QWidget* form) {
  QRect rect = RectIn(widget, form);
  for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w == form ? nullptr : w->parentWidget()) {
    const QRect bounds = RectIn(w, form).adjusted(-1, -1, 1, 1);
    if (IsScrollViewport(w)) {
      if (rect.left() < bounds.left() || rect.right() > bounds.right()) return "the scroll box";
      return "";
    }
    if (dynamic_cast<const TSliderFrame*>(w) != nullptr) {
      if (rect.top() < bounds.top() || rect.bottom() > bounds.bottom()) return "the slider";
      rect.setLeft(std::max(rect.left(), bounds.left() + 1));
      rect.setRight(std::min(rect.right(), bounds.right() - 1));
      // A page wholly beside the view waits to be swiped in.
      if (rect.isEmpty()) return "";
      continue;
    }
    if (!bounds.contains(rect)) return w == form ? "the window" : ClassName(w);
  }
  return "";
}

bool IsFigureLabel(const QLabel* label, const QWidget* form) {
  if (HasRole(label, form, "figure")) return true;
  return !HasRole(label, form, "data") && !Figures(PlainText(label)).empty();
}

// The text a single-line kit label shows for its width.
QString ShownText(const QLabel* label) {
  auto* kit = dynamic_cast<const TKitLabel*>(label);
  if (kit == nullptr || !kit->Elided()) return label->text();
  return label->fontMetrics().elidedText(label->text(), Qt::ElideRight, label->contentsRect().width());
}

// Where a word-wrapped text breaks its lines at `width`.
std::vector<int> LineStarts(const QString& text, const QFont& font, int width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  std::vector<int> starts;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    starts.push_back(line.textStart());
  }
  layout.endLayout();
  return starts;
}

// ---- The rules, one function each over the scanned form. ----

void CheckWindow(const TScan& scan, TFaults& faults) {
  if (scan.Form->size() != scan.Context.Window)
    Add(faults, TFitRule::WindowSize, nullptr,
        "is " + std::to_string(scan.Form->width()) + " x " + std::to_string(scan.Form->height()));
}

// Whether `text` is one of the program's texts, also when a screen put marks
// around it (" / Amount", "Fee:", "(ZBTC)").
bool IsOwnText(const TFitContext& context, const QString& text) {
  QString own = text.trimmed();
  if (context.OwnTexts.count(own) != 0) return true;
  const auto mark = [](QChar c) { return !c.isLetterOrNumber() && c != QChar(0x2026) && c != '.'; };
  while (!own.isEmpty() && mark(own.front())) own.remove(0, 1);
  while (!own.isEmpty() && mark(own.back())) own.chop(1);
  return !own.isEmpty() && context.OwnTexts.count(own) != 0;
}

// The widest piece of a word-wrapped label's text that its lines cannot
// break (an address, a hash), when it is wider than the label: it runs off
// the label's sides. Empty when every piece fits.
QString UnbreakableOverrun(const QLabel* label) {
  const QString text = label->text();
  if (!label->wordWrap() || Qt::mightBeRichText(text) ||
      dynamic_cast<const TBreakingLabel*>(label) != nullptr)
    return {};
  const TUnbreakable widest = WidestUnbreakable(text, label->fontMetrics());
  return widest.Width > label->contentsRect().width() - 2 * label->margin() + 1 ? widest.Piece : QString();
}

void CheckCut(const TScan& scan, TFaults& faults) {
  for (const QWidget* widget : scan.Widgets) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
      const QString text = label->text();
      if (text.isEmpty() || label->width() <= 0 || label->height() <= 0) continue;
      const QRect area = label->contentsRect();
      // A piece that no line can break runs off any wrapped label; a figure
      // that does is the figure rules' fault.
      if (const QString piece = UnbreakableOverrun(label); !piece.isEmpty() && Figures(piece).empty())
        Add(faults, TFitRule::TextCut, label,
            "cannot break \"" + piece.toStdString() + "\" to its width of " + std::to_string(area.width()));
      if (IsFigureLabel(label, scan.Form)) continue;
      if (label->wordWrap() || label->hasHeightForWidth()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height() + 1)
          Add(faults, TFitRule::TextCut, label,
              "needs " + std::to_string(needed) + " px of height, has " + std::to_string(label->height()));
        continue;
      }
      auto* kit = dynamic_cast<const TKitLabel*>(label);
      const bool elides = kit != nullptr && !Qt::mightBeRichText(text) && !text.contains('\n');
      if (!elides && label->sizeHint().width() > area.width() + 1)
        Add(faults, TFitRule::TextCut, label,
            "needs " + std::to_string(label->sizeHint().width()) + " px of width, has " +
                std::to_string(area.width()));
      if (label->fontMetrics().height() > label->height() + 1)
        Add(faults, TFitRule::TextCut, label,
            "its line is " + std::to_string(label->fontMetrics().height()) + " px high in " +
                std::to_string(label->height()));
      // A name may end in "…"; our own copy is written to fit.
      if (kit != nullptr && kit->Elided() && IsOwnText(scan.Context, text))
        Add(faults, TFitRule::TextCut, label,
            "shows our own text cut as \"" + ShownText(label).toStdString() + "\"");
    } else if (auto* button = QtButton(widget)) {
      if (button->text().isEmpty()) continue;
      // An icon button shows its icon alone; without one it shows nothing.
      if (auto* tool = qobject_cast<const QToolButton*>(button);
          tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
        continue;
      if (button->sizeHint().width() > button->width() + 1)
        Add(faults, TFitRule::TextCut, button, "its caption is cut");
    }
  }
}

void CheckOutside(const TScan& scan, TFaults& faults) {
  for (const QWidget* widget : scan.Widgets) {
    const bool text = (qobject_cast<const QLabel*>(widget) != nullptr &&
                       !static_cast<const QLabel*>(widget)->text().isEmpty() && widget->width() > 0 &&
                       widget->height() > 0) ||
                      (QtButton(widget) != nullptr && !QtButton(widget)->text().isEmpty());
    if (!text && !IsKitButton(widget)) continue;
    if (const std::string outside = OutsideOf(widget, scan.Form); !outside.empty())
      Add(faults, TFitRule::Outside, widget, "lies outside " + outside);
  }
}

void CheckIcons(const TScan& scan, TFaults& faults) {
  for (const QWidget* widget : scan.Widgets) {
    if (auto* panel = dynamic_cast<const TImagePanel*>(widget);
        panel != nullptr && !panel->StyleLookup.empty() && ResourcesForm != nullptr) {
      const auto* path = dynamic_cast<const TPathObject*>(ResourcesForm->Resources.Find(panel->StyleLookup));
      if (ResourcesForm->GetBitmap(panel->StyleLookup) == nullptr &&
          (path == nullptr || path->Data.isEmpty()))
        Add(faults, TFitRule::IconMissing, widget, "has no picture \"" + panel->StyleLookup + "\"");
    }
    if (auto* path = dynamic_cast<const TPath*>(widget);
        path != nullptr && path->Data.isEmpty() && path->findChildren<QWidget*>().isEmpty())
      Add(faults, TFitRule::IconMissing, widget,
          "is a path icon of " + ClassName(widget->parentWidget()) + " without a shape");
  }
}

void CheckScrollWidth(const TScan& scan, TFaults& faults) {
  for (const QWidget* widget : scan.Widgets) {
    auto* box = qobject_cast<const QScrollArea*>(widget);
    if (box == nullptr || box->widget() == nullptr) continue;
    if (box->widget()->width() > box->viewport()->width())
      Add(faults, TFitRule::ScrollWidth, box,
          "holds content " + std::to_string(box->widget()->width()) + " px wide in a viewport of " +
              std::to_string(box->viewport()->width()));
  }
}

void CheckFigures(const TScan& scan, TFaults& faults) {
  for (const QWidget* widget : scan.Widgets) {
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
      // A figure typed or set in a field shows whole in it.
      const QString text = edit->text();
      if (text.isEmpty() || Figures(text).empty() || edit->echoMode() != QLineEdit::Normal) continue;
      const QMargins margins = edit->textMargins();
      const int room = edit->contentsRect().width() - margins.left() - margins.right() - 4;
      if (edit->fontMetrics().horizontalAdvance(text) > room)
        Add(faults, TFitRule::FigureCut, edit,
            "shows its figure cut in a field " + std::to_string(room) + " px wide");
      continue;
    }
    auto* label = qobject_cast<const QLabel*>(widget);
    if (label == nullptr || label->text().isEmpty() || label->width() <= 0 ||
        !IsFigureLabel(label, scan.Form))
      continue;
    const QString text = PlainText(label);
    const std::vector<TSpan> figures = Figures(text);
    const bool marked = HasRole(label, scan.Form, "figure");
    const QRect area = label->contentsRect();
    if (label->wordWrap() || label->hasHeightForWidth()) {
      if (label->heightForWidth(label->width()) > label->height() + 1) {
        Add(faults, TFitRule::FigureCut, label, "is cut: its lines need more height than it has");
        continue;
      }
      // A figure label draws its text in the size it shrank to, on the lines it says.
      QFont shown = label->font();
      auto* figure = dynamic_cast<const TFigureLabel*>(label);
      if (figure != nullptr) shown.setPixelSize(figure->ShownPixelSize());
      if (figure != nullptr && figure->ShownLines().size() == 1) {
        const int needs = QFontMetrics(shown).horizontalAdvance(text);
        if (needs > area.width() - 2 * label->margin() + 1)
          Add(faults, TFitRule::FigureCut, label,
              "needs " + std::to_string(needs) + " px of width at its floor, has " +
                  std::to_string(area.width()));
        continue;
      }
      for (int start : LineStarts(text, shown, area.width() - 2 * label->margin())) {
        const bool inside = std::any_of(figures.begin(), figures.end(), [&](const TSpan& figure) {
          return figure.Start < start && start < figure.End && !text[start - 1].isSpace();
        });
        if (inside) {
          Add(faults, TFitRule::FigureCut, label, "wraps inside a number");
          break;
        }
      }
      continue;
    }
    if (label->fontMetrics().height() > label->height() + 1) {
      Add(faults, TFitRule::FigureCut, label, "is cut: its line is higher than the label");
      continue;
    }
    auto* kit = dynamic_cast<const TKitLabel*>(label);
    if (kit != nullptr && kit->Elided()) {
      const QString shown = ShownText(label);
      const int whole = static_cast<int>(shown.size()) - 1;  // before the "…"
      const bool cut = marked || std::any_of(figures.begin(), figures.end(), [&](const TSpan& figure) {
                         return FigureWithUnitEnd(text, figure) > whole;
                       });
      if (cut) Add(faults, TFitRule::FigureCut, label, "is elided to \"" + shown.toStdString() + "\"");
    } else if (label->sizeHint().width() > area.width() + 1) {
      Add(faults, TFitRule::FigureCut, label,
          "needs " + std::to_string(label->sizeHint().width()) + " px of width, has " +
              std::to_string(area.width()));
    }
  }
}

bool MatchesCaption(const QString& caption, const QStringList& registered) {
  const QString shown = caption.simplified();
  for (const QString& one : registered) {
    const QString wanted = one.simplified();
    if (!wanted.isEmpty() && (shown == wanted || shown.startsWith(wanted + QLatin1Char(' ')))) return true;
  }
  return false;
}

void CheckPrimary(const TScan& scan, TFaults& faults) {
  const QWidget* form = scan.Form;
  bool registeredFound = scan.Context.PrimaryCaptions.isEmpty();
  std::vector<const QWidget*> actions;
  for (const QWidget* widget : form->findChildren<QWidget*>()) {
    const bool button = IsKitButton(widget) || qobject_cast<const QAbstractButton*>(widget) != nullptr;
    const bool registered =
        button && MatchesCaption(QtButton(widget) != nullptr ? QtButton(widget)->text() : KitCaption(widget),
                                 scan.Context.PrimaryCaptions);
    registeredFound = registeredFound || registered;
    if ((registered || Role(widget) == QLatin1String("primaryAction")) && scan.Order.count(widget) != 0)
      actions.push_back(widget);
  }
  if (!registeredFound)
    Add(faults, TFitRule::PrimaryHidden, nullptr,
        "has no control captioned \"" +
            scan.Context.PrimaryCaptions.join(QStringLiteral("\" or \"")).toStdString() + "\"");
  const auto covered = [&](const QWidget* widget, const QRect& rect) -> std::string {
    for (const QWidget* bar : scan.Bars)
      if (!IsInside(widget, bar) && (DrawnAbove(scan, bar, widget) || !OnOverlay(widget, form)) &&
          Meet(rect, VisibleRect(bar, form)))
        return "the tab bar";
    if (Meet(rect, scan.Strip)) return "the network strip";
    return "";
  };
  for (const QWidget* action : actions) {
    const QRect whole = RectIn(action, form);
    const QRect seen = VisibleRect(action, form);
    if (seen.isEmpty()) {
      Add(faults, TFitRule::PrimaryHidden, action, "lies out of view (below the fold or outside its box)");
    } else if (seen.adjusted(-1, -1, 1, 1).contains(whole) == false) {
      Add(faults, TFitRule::PrimaryHidden, action,
          "shows " + std::to_string(seen.height()) + " of its " + std::to_string(whole.height()) + " px");
    } else if (const std::string bar = covered(action, whole); !bar.empty()) {
      Add(faults, TFitRule::PrimaryHidden, action, "lies partly under " + bar);
    }
  }
  for (const QWidget* widget : scan.Widgets) {
    if (Role(widget) != QLatin1String("actionBar")) continue;
    if (InScrollContent(widget, form))
      Add(faults, TFitRule::PrimaryHidden, widget, "is an action bar that scrolls");
    else if (!VisibleRect(widget, form).adjusted(-1, -1, 1, 1).contains(RectIn(widget, form)))
      Add(faults, TFitRule::PrimaryHidden, widget, "is an action bar not wholly in view");
  }
}

// Two words of one line with no gap between them read as one ("BuySell"); a
// pair's parts ("ZBTC" "/" "USDT") join on purpose.
bool RunTogether(const TText& a, const TText& b) {
  const int common = std::min(a.Drawn.bottom(), b.Drawn.bottom()) - std::max(a.Drawn.top(), b.Drawn.top());
  if (common * 2 < std::min(a.Drawn.height(), b.Drawn.height())) return false;
  const bool aFirst = a.Drawn.left() < b.Drawn.left();
  const TText& left = aFirst ? a : b;
  const TText& right = aFirst ? b : a;
  return right.Drawn.left() - left.Drawn.right() - 1 <= 1 && left.Text.back().isLetter() &&
         right.Text.front().isLetter();
}

void CheckOverlap(const TScan& scan, TFaults& faults) {
  const QWidget* form = scan.Form;
  std::vector<const TText*> texts;
  for (const TText& text : scan.Texts)
    if (!text.Hidden && !HasRole(text.Widget, form, "sheet")) texts.push_back(&text);
  // Sheets' own texts are compared among themselves too.
  for (const TText& text : scan.Texts)
    if (!text.Hidden && HasRole(text.Widget, form, "sheet")) texts.push_back(&text);
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const TText& a = *texts[i];
      const TText& b = *texts[j];
      if (IsInside(a.Widget, b.Widget) || IsInside(b.Widget, a.Widget) ||
          OnOverlay(a.Widget, form) != OnOverlay(b.Widget, form))
        continue;
      if (Meet(a.Drawn, b.Drawn))
        Add(faults, TFitRule::Overlap, a.Widget, "is drawn over " + Describe(b.Widget));
      else if (RunTogether(a, b))
        Add(faults, TFitRule::Overlap, a.Widget, "runs into " + Describe(b.Widget));
    }
  for (const QWidget* widget : scan.Widgets) {
    const bool icon = IsIcon(widget);
    const bool button = !icon &&
                        (IsKitButton(widget) || qobject_cast<const QAbstractButton*>(widget) != nullptr) &&
                        IsOpaqueButton(widget);
    if (!icon && !button) continue;
    const QRect place = VisibleRect(widget, form);
    if (place.isEmpty() || IsHidden(scan, widget, place)) continue;
    // A sheet over the form leaves the form's content behind it.
    const bool overlay = OnOverlay(widget, form);
    for (const TText* text : texts) {
      if (IsInside(text->Widget, widget) || IsInside(widget, text->Widget) || !Meet(text->Drawn, place) ||
          OnOverlay(text->Widget, form) != overlay)
        continue;
      // A caption laid on a button's face is the button's; a button over a text hides it.
      if (button && !DrawnAbove(scan, widget, text->Widget)) continue;
      // A count badge sits on its icon's corner.
      if (icon && HasRole(text->Widget, form, "badge")) continue;
      Add(faults, TFitRule::Overlap, text->Widget,
          std::string(icon ? "lies over the icon " : "lies under ") + Describe(widget));
    }
  }
}

void CheckCovered(const TScan& scan, TFaults& faults) {
  for (const TText& text : scan.Texts) {
    if (text.Hidden) continue;
    for (const QWidget* bar : scan.Bars) {
      if (IsInside(text.Widget, bar) ||
          (!DrawnAbove(scan, bar, text.Widget) && OnOverlay(text.Widget, scan.Form)))
        continue;
      const QRect place = VisibleRect(bar, scan.Form);
      if (Meet(text.Drawn, place) && !place.contains(text.Drawn)) {
        Add(faults, TFitRule::Covered, text.Widget, "lies partly under the tab bar");
        break;
      }
    }
    if (Meet(text.Drawn, scan.Strip))
      Add(faults, TFitRule::Covered, text.Widget, "lies under the network strip");
  }
}

bool IsPlaceholder(const QString& text) {
  static const QRegularExpression raw(QStringLiteral("%[sdf1-9]|\\{\\d*\\}|\\bWalletName\\b"));
  static const QRegularExpression word(QStringLiteral("^(none|null|nil|undefined|nan|WalletName)$"),
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression marks(QStringLiteral("^[\\s/\\-\\x{2013}\\x{2014}]+$"));
  // A value with a raw prefix, as an axis label ("t15000"), or a designer's default name.
  // ("x2" is a multiplier, not one).
  static const QRegularExpression prefixed(
      QStringLiteral("^([a-wyz]\\d+|(Label|Text|Button|Edit|Image)\\d+)$"));
  // Two blanks in a row where a value was left out of a sentence ("of 10  is required").
  static const QRegularExpression missing(QStringLiteral("[\\p{L}\\d,] {2,}[\\p{Ll}(]"));
  const QString trimmed = text.trimmed();
  // One em dash is the screens' word for a value there is none of yet.
  if (trimmed == QChar(0x2014)) return false;
  return !trimmed.isEmpty() && (raw.match(trimmed).hasMatch() || word.match(trimmed).hasMatch() ||
                                marks.match(trimmed).hasMatch() || prefixed.match(trimmed).hasMatch() ||
                                missing.match(trimmed).hasMatch());
}

// The texts a person reads: labels, buttons, and the hints and values of fields.
std::vector<std::pair<const QWidget*, QString>> ReadTexts(const TScan& scan, bool typed) {
  std::vector<std::pair<const QWidget*, QString>> read;
  for (const TText& text : scan.Texts)
    if (!text.Hidden) read.emplace_back(text.Widget, text.Text);
  for (const QWidget* widget : scan.Widgets)
    if (auto* edit = qobject_cast<const QLineEdit*>(widget);
        edit != nullptr && !VisibleRect(edit, scan.Form).isEmpty()) {
      if (edit->text().isEmpty() && !edit->placeholderText().isEmpty())
        read.emplace_back(edit, edit->placeholderText());
      if (typed && !edit->text().isEmpty() && edit->echoMode() == QLineEdit::Normal)
        read.emplace_back(edit, edit->text());
    }
  return read;
}

// Whether a shown text stands on `slash`'s line right beside it, on its left
// (`left`) or its right.
bool NameBeside(const TScan& scan, const QRect& slash, bool left) {
  // The names sit against the slash; a wider gap is another column's text.
  constexpr int kNearby = 8;
  for (const TText& text : scan.Texts) {
    // A name under a sheet counts: the sheet covers its slash too.
    if (text.Text.trimmed().isEmpty()) continue;
    if (text.Drawn.bottom() < slash.top() || text.Drawn.top() > slash.bottom()) continue;
    const int gap = left ? slash.left() - text.Drawn.right() : text.Drawn.left() - slash.right();
    if (gap >= -1 && gap <= kNearby) return true;
  }
  return false;
}

// A value shortened to a few characters around its ellipsis ("ZT...W") says
// nothing of what it stands for.
bool IsBareEllipsis(const QString& text) {
  static const QRegularExpression bare(QStringLiteral("^\\S{0,3}(\\.\\.\\.|\\x{2026})\\S{0,3}$"));
  return bare.match(text).hasMatch();
}

// A filled chip (a small card) whose only label is empty: a value's pill
// drawn before, or without, its value.
bool IsEmptyChip(const TScan& scan, const QWidget* chip) {
  auto* rectangle = dynamic_cast<const TRectangle*>(chip);
  if (rectangle == nullptr || qAlpha(rectangle->FillColor) < 0x40 || chip->height() > 60) return false;
  if (dynamic_cast<const TClickRectangle*>(chip) != nullptr) return false;
  bool emptyLabel = false;
  for (const QWidget* widget : scan.Widgets) {
    if (widget == chip || !IsInside(widget, chip)) continue;
    auto* label = qobject_cast<const QLabel*>(widget);
    if (label == nullptr) continue;
    if (!PlainText(label).trimmed().isEmpty() || !label->pixmap().isNull()) return false;
    emptyLabel = true;
  }
  return emptyLabel && !VisibleRect(chip, scan.Form).isEmpty();
}

void CheckPlaceholders(const TScan& scan, TFaults& faults) {
  for (const auto& [widget, text] : ReadTexts(scan, true)) {
    if (IsPlaceholder(text)) Add(faults, TFitRule::Placeholder, widget, "shows a placeholder");
    if (IsBareEllipsis(text))
      Add(faults, TFitRule::Placeholder, widget, "shows a value cut to a few characters around its ellipsis");
  }
  for (const QWidget* widget : scan.Widgets)
    if (scan.Context.DataCame && IsEmptyChip(scan, widget))
      Add(faults, TFitRule::Placeholder, widget, "shows an empty chip");
  // The pair's slash is drawn, not a text: without both names it is a lone "/".
  for (const QWidget* widget : scan.Widgets) {
    if (dynamic_cast<const TPairSlash*>(widget) == nullptr) continue;
    const QRect slash = VisibleRect(widget, scan.Form);
    if (!slash.isEmpty() && (!NameBeside(scan, slash, true) || !NameBeside(scan, slash, false)))
      Add(faults, TFitRule::Placeholder, widget, "shows a pair's slash without both names");
  }
}

// A word that is data, not copy: an address, a hash, a file or a link.
bool IsDataToken(const QString& token) {
  static const QRegularExpression mixed(QStringLiteral("\\d"));
  static const QRegularExpression file(QStringLiteral("\\.[A-Za-z0-9]{2,5}$"));
  // An address shortened in its middle ("ZT...W") is one too.
  return token.contains(QLatin1String("://")) || token.contains('@') ||
         token.startsWith(QLatin1String("www.")) || token.contains(QLatin1String("...")) ||
         token.contains(QChar(0x2026)) || token.size() >= 20 || mixed.match(token).hasMatch() ||
         file.match(token).hasMatch();
}

void CheckLatin(const TScan& scan, TFaults& faults) {
  if (!scan.Context.Russian) return;
  for (const auto& [widget, text] : ReadTexts(scan, false)) {
    // A placeholder is reported as one.
    if (HasRole(widget, scan.Form, "data") || IsPlaceholder(text)) continue;
    const QStringList english = EnglishWords(text, scan.Context.DataWords);
    if (!english.isEmpty())
      Add(faults, TFitRule::LatinInRussian, widget,
          "holds English \"" + english.join(' ').toStdString() + "\"");
  }
}

void CheckDates(const TScan& scan, TFaults& faults) {
  if (!scan.Context.Russian) return;
  static const QRegularExpression month(QStringLiteral(
      "(\\d\\s*(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]*\\b)|"
      "\\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]*\\.?\\s*\\d|\\d\\s*(AM|PM)\\b"));
  static const QRegularExpression slashed(QStringLiteral("\\b\\d{1,2}/\\d{1,2}/\\d{2,4}\\b"));
  static const QRegularExpression numeric(QStringLiteral("\\b(\\d{1,2})[.\\-](\\d{1,2})[.\\-](\\d{2,4})\\b"));
  for (const auto& [widget, text] : ReadTexts(scan, false)) {
    bool foreign = month.match(text).hasMatch() || slashed.match(text).hasMatch();
    for (auto it = numeric.globalMatch(text); !foreign && it.hasNext();) {
      const QRegularExpressionMatch match = it.next();
      foreign = match.captured(1).toInt() <= 12 && match.captured(2).toInt() > 12;
    }
    if (foreign) Add(faults, TFitRule::ForeignDate, widget, "shows a date in English or month/day order");
  }
}

// A date that the screens' one date writer would not have written: it writes
// the day, the month and the four-digit year, apart by "/" in English and by
// "." in Russian, never a month's name before a day (the clock's "5 March
// 09:07" is the day first).
bool UnwrittenDate(const QString& text, bool russian) {
  static const QRegularExpression triple(
      QStringLiteral("(?<![\\d.,/])(\\d{1,2})([/.\\-])(\\d{1,2})\\2(\\d{2,4})(?![\\d.,/])"));
  static const QRegularExpression named(
      QStringLiteral(
          "\\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec|Янв|Фев|Мар|Апр|Мая|Май|Июн|Июл|Авг|Сен|"
          "Окт|Ноя|Дек)\\p{L}*\\.?\\s+\\d{1,2}(?![\\d:])"),
      QRegularExpression::CaseInsensitiveOption);
  if (named.match(text).hasMatch()) return true;
  const QChar separator = russian ? '.' : '/';
  for (auto it = triple.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    if (match.captured(2) != separator || match.captured(4).size() != 4 || match.captured(3).toInt() > 12)
      return true;
  }
  return false;
}

void CheckDateWriter(const TScan& scan, TFaults& faults) {
  for (const auto& [widget, text] : ReadTexts(scan, false))
    if (UnwrittenDate(text, scan.Context.Russian))
      Add(faults, TFitRule::ForeignDate, widget, "shows a date the date writer does not write");
}

// A leaf that shows something: a text, a picture, a field, a button; a bare
// rectangle is an empty box.
bool ShowsSomething(const QWidget* widget) {
  if (auto* label = qobject_cast<const QLabel*>(widget))
    return !label->text().trimmed().isEmpty() || (label->pixmap().isNull() == false);
  if (qobject_cast<const QAbstractButton*>(widget) != nullptr ||
      qobject_cast<const QLineEdit*>(widget) != nullptr)
    return true;
  if (IsKitButton(widget) || dynamic_cast<const TImagePanel*>(widget) != nullptr) return true;
  if (auto* path = dynamic_cast<const TPath*>(widget)) return !path->Data.isEmpty();
  // The kit's lists only hold rows: one without rows is an empty list.
  if (dynamic_cast<const TStackViewFrame*>(widget) != nullptr ||
      dynamic_cast<const TRecyclerViewFrame*>(widget) != nullptr)
    return false;
  const std::string name = ClassName(widget);
  // Painted controls (charts, codes, rings) draw themselves.
  return widget->children().isEmpty() && name != "QWidget" && name != "TRectangle" && name != "QFrame" &&
         qobject_cast<const QScrollBar*>(widget) == nullptr && name.find("Scroll") == std::string::npos &&
         name != "TFadeWidget" && name != "TLayout";
}

void CheckEmpty(const TScan& scan, TFaults& faults) {
  const QWidget* form = scan.Form;
  std::vector<QRect> states;
  for (const QWidget* widget : scan.Widgets) {
    const QString role = Role(widget);
    if (role == QLatin1String("emptyState") || role == QLatin1String("loading"))
      states.push_back(VisibleRect(widget, form));
  }
  for (const QWidget* widget : scan.Widgets) {
    auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
    const bool list = area != nullptr || Role(widget) == QLatin1String("list");
    if (!list) continue;
    if (auto* text = qobject_cast<const QTextEdit*>(widget); text != nullptr && !text->isReadOnly()) continue;
    if (auto* text = qobject_cast<const QPlainTextEdit*>(widget); text != nullptr && !text->isReadOnly())
      continue;
    const QRect place = VisibleRect(widget, form);
    if (place.height() < 60 || place.width() < 100) continue;
    if (IsHidden(scan, widget, place)) continue;
    bool empty = true;
    if (auto* text = qobject_cast<const QPlainTextEdit*>(widget)) {
      empty = text->document()->isEmpty();
    } else if (auto* text = qobject_cast<const QTextEdit*>(widget)) {
      empty = text->document()->isEmpty();
    } else if (auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
      empty = view->model() == nullptr || view->model()->rowCount(view->rootIndex()) == 0;
    } else {
      const QWidget* content = area != nullptr ? area->viewport() : widget;
      for (const QWidget* inner : scan.Widgets)
        if (inner != content && IsInside(inner, content) && ShowsSomething(inner) &&
            Meet(VisibleRect(inner, form), place)) {
          empty = false;
          break;
        }
    }
    if (!empty) continue;
    // An empty-state, or a text laid over the list that says why it is empty.
    const bool told =
        std::any_of(states.begin(), states.end(), [&](const QRect& state) { return Meet(state, place); }) ||
        std::any_of(scan.Texts.begin(), scan.Texts.end(), [&](const TText& text) {
          return !text.Hidden && !IsInside(text.Widget, widget) && place.contains(text.Drawn);
        });
    if (!told)
      Add(faults, TFitRule::EmptyList, widget, "shows nothing and no empty-state or loading indicator");
  }
}

void CheckClose(const TScan& scan, TFaults& faults) {
  const QWidget* form = scan.Form;
  std::vector<const QWidget*> closers;
  for (const QWidget* widget : scan.Widgets) {
    const QWidget* closer = nullptr;
    if (Role(widget) == QLatin1String("sheetClose")) {
      closer = widget;
    } else if (auto* panel = dynamic_cast<const TImagePanel*>(widget);
               panel != nullptr &&
               QString::fromStdString(panel->StyleLookup).contains(QLatin1String("close"))) {
      // The close button is the control around the cross.
      closer = widget;
      for (const QWidget* w = widget->parentWidget(); w != nullptr && w != form; w = w->parentWidget())
        if (IsKitButton(w) || ClassName(w) == "TToolButton") {
          closer = w;
          break;
        }
    }
    if (closer != nullptr && std::find(closers.begin(), closers.end(), closer) == closers.end())
      closers.push_back(closer);
  }
  for (const QWidget* closer : closers) {
    const QRect place = VisibleRect(closer, form);
    if (place.isEmpty() || closer->parentWidget() == nullptr) continue;
    // The title shares the close button's header (or sheet).
    for (const TText& text : scan.Texts) {
      if (text.Hidden || IsInside(text.Widget, closer) || !IsInside(text.Widget, closer->parentWidget()) ||
          qobject_cast<const QLabel*>(text.Widget) == nullptr)
        continue;
      if (Meet(VisibleRect(text.Widget, form), place))
        Add(faults, TFitRule::CloseOverTitle, closer,
            "shares its place with the title " + Describe(text.Widget));
    }
  }
}

// A figure that fits only by shrinking below the floor is unreadable; what
// it may do is its label's promise, so an empty one is held to it too.
void CheckFigureFloor(const TScan& scan, TFaults& faults) {
  for (const QWidget* widget : scan.Widgets) {
    auto* figure = dynamic_cast<const TFigureLabel*>(widget);
    if (figure != nullptr && figure->Floor() < kTypeFloor)
      Add(faults, TFitRule::FigureFloor, figure,
          "may shrink to " + std::to_string(static_cast<int>(figure->Floor())) +
              " px, below the type floor of " + std::to_string(kTypeFloor));
  }
}

// ---- A bar's title, desktop controls, values before their data, size units. ----

// The controls of `bar` beside its title: the outermost buttons in it.
int SideWidths(const TScan& scan, const QWidget* bar) {
  int width = 0;
  for (const QWidget* widget : scan.Widgets) {
    if (widget == bar || !IsInside(widget, bar)) continue;
    if (!IsKitButton(widget) && qobject_cast<const QAbstractButton*>(widget) == nullptr) continue;
    bool outermost = true;
    for (const QWidget* w = widget->parentWidget(); w != nullptr && w != bar; w = w->parentWidget())
      outermost = outermost && !IsKitButton(w) && qobject_cast<const QAbstractButton*>(w) == nullptr;
    if (outermost) width += widget->width();
  }
  return width;
}

// A title that breaks onto a second line although the bar, beside its
// buttons, has room for it on one.
void CheckTitleWrap(const TScan& scan, TFaults& faults) {
  for (const QWidget* bar : scan.Widgets) {
    if (Role(bar) != QLatin1String("topBar") || HasRole(bar, scan.Form, "sheet")) continue;
    const QMargins margins = bar->layout() != nullptr ? bar->layout()->contentsMargins() : QMargins();
    const int room = bar->width() - margins.left() - margins.right() - SideWidths(scan, bar);
    for (const TText& text : scan.Texts) {
      auto* label = qobject_cast<const QLabel*>(text.Widget);
      if (label == nullptr || !IsInside(label, bar) || !label->wordWrap()) continue;
      const int line = label->fontMetrics().horizontalAdvance(text.Text);
      const int width = label->contentsRect().width() - 2 * label->margin();
      if (line > width && line <= room)
        Add(faults, TFitRule::TitleWrap, label,
            "wraps in " + std::to_string(width) + " px; one line needs " + std::to_string(line) + " of the " +
                std::to_string(room) + " the bar leaves");
    }
  }
}

// Whether `widget` or a container of it up to `form` has a style sheet of its own.
bool Styled(const QWidget* widget, const QWidget* form) {
  for (const QWidget* w = widget; w != nullptr; w = w == form ? nullptr : w->parentWidget())
    if (!w->styleSheet().isEmpty()) return true;
  return false;
}

// Whether a style sheet of `widget` or of a container of it up to `form` has
// a rule whose subject can be `widget` (its class or a base of it, any
// widget, or a name): a sheet for other classes leaves it as the platform
// draws it.
bool Dressed(const QWidget* widget, const QWidget* form) {
  static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{"));
  static const QRegularExpression subject(QStringLiteral("[^\\s>+~]+$"));
  for (const QWidget* w = widget; w != nullptr; w = w == form ? nullptr : w->parentWidget()) {
    const QString sheet = w->styleSheet();
    if (sheet.isEmpty()) continue;
    if (!sheet.contains('{')) {
      if (w == widget) return true;
      continue;
    }
    for (auto rules = rule.globalMatch(sheet); rules.hasNext();)
      for (const QString& selector : rules.next().captured(1).split(',')) {
        const QString last = subject.match(selector.trimmed()).captured();
        const QString type = last.left(last.indexOf(QRegularExpression(QStringLiteral("[:#.\\[]"))));
        if (type.isEmpty() || type == QLatin1String("*") || widget->inherits(type.toLatin1().constData()))
          return true;
      }
  }
  return false;
}

// An editable text box that the platform frames.
bool IsFramedTextBox(const QWidget* widget) {
  auto* frame = qobject_cast<const QFrame*>(widget);
  if (frame == nullptr || frame->frameShape() == QFrame::NoFrame) return false;
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  if (auto* rich = qobject_cast<const QTextEdit*>(widget)) return !rich->isReadOnly();
  return false;
}

// A desktop control drawn by the platform's style inside a mobile screen:
// combo boxes and spin boxes not in the kit's field style (the kit has its
// choice, its date and its fields), and check boxes, radio buttons and framed
// fields that no style of the kit dresses.
void CheckDesktopWidgets(const TScan& scan, TFaults& faults) {
  for (const QWidget* widget : scan.Widgets) {
    if (VisibleRect(widget, scan.Form).isEmpty()) continue;
    if (IsKitPiece(widget, TKitPiece::DropField)) continue;
    if (qobject_cast<const QComboBox*>(widget) != nullptr) {
      Add(faults, TFitRule::DesktopWidget, widget, "is a desktop combo box; the kit has its choice");
    } else if (qobject_cast<const QAbstractSpinBox*>(widget) != nullptr) {
      Add(faults, TFitRule::DesktopWidget, widget, "is a desktop spin box");
    } else if (qobject_cast<const QCheckBox*>(widget) != nullptr ||
               qobject_cast<const QRadioButton*>(widget) != nullptr) {
      if (!Styled(widget, scan.Form))
        Add(faults, TFitRule::DesktopWidget, widget, "is a native check box without the kit's style");
    } else if (auto* edit = qobject_cast<const QLineEdit*>(widget);
               edit != nullptr && qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()) == nullptr &&
               qobject_cast<const QComboBox*>(widget->parentWidget()) == nullptr && edit->hasFrame() &&
               !Styled(widget, scan.Form)) {
      // The kit's fields are frameless edits on its rounded surface.
      Add(faults, TFitRule::DesktopWidget, widget, "is a native framed field without the kit's style");
    } else if (IsFramedTextBox(widget) && !Dressed(widget, scan.Form)) {
      Add(faults, TFitRule::DesktopWidget, widget,
          "is a native framed text box; no style of the kit dresses it");
    }
  }
}

// The program's word for a value on its way. Russian writes loading and
// uploading alike ("Загрузка..."), and an upload under way is a state of its
// own; the English states, which are the same, tell the two apart.
bool ReadsLoading(const QString& text) {
  static const QRegularExpression loading(QStringLiteral("^Loading(\\.\\.\\.|\\x{2026})?$"),
                                          QRegularExpression::CaseInsensitiveOption);
  return loading.match(text).hasMatch() || text == QLatin1String("...") || text == QChar(0x2026);
}

// A label that shows nothing where a value belongs.
bool IsBlankLabel(const QWidget* widget) {
  auto* label = qobject_cast<const QLabel*>(widget);
  return label != nullptr && label->text().trimmed().isEmpty() && label->pixmap().isNull() &&
         label->movie() == nullptr && label->width() > 20 && label->height() > 8;
}

// A heading ("Amount:", "Hash") whose value under it or beside it is a
// blank label: the screen shows a caption over nothing.
void CheckHeadingsOverBlanks(const TScan& scan, TFaults& faults) {
  for (const TText& heading : scan.Texts) {
    auto* label = qobject_cast<const QLabel*>(heading.Widget);
    if (label == nullptr || heading.Hidden || HasRole(label, scan.Form, "data") ||
        !IsOwnText(scan.Context, heading.Text))
      continue;
    const QRect place = VisibleRect(label, scan.Form);
    for (const QWidget* widget : scan.Widgets) {
      if (widget == label || widget->parentWidget() != label->parentWidget() || !IsBlankLabel(widget))
        continue;
      const QRect value = VisibleRect(widget, scan.Form);
      if (value.isEmpty()) continue;
      const bool under = value.top() >= place.bottom() - 2 && value.top() - place.bottom() <= 12 &&
                         value.left() < place.right() && place.left() < value.right();
      const bool beside = value.left() >= place.right() - 2 && value.left() - place.right() <= 24 &&
                          value.top() < place.bottom() && place.top() < value.bottom();
      if (under || beside) {
        Add(faults, TFitRule::StillLoading, label, "is a heading over the blank value " + Describe(widget));
        break;
      }
    }
  }
}

// Day zero of the date-times, 30 December 1899: a date that was never given,
// written as if it were one.
bool ReadsDayZero(const QString& text) {
  static const QRegularExpression zero(QStringLiteral("\\b30[/.]12[/.]1899\\b"));
  return zero.match(text).hasMatch();
}

void CheckStillLoading(const TScan& scan, TFaults& faults) {
  for (const TText& text : scan.Texts) {
    if (text.Hidden || qobject_cast<const QLabel*>(text.Widget) == nullptr) continue;
    if (scan.Context.DataCame && ReadsLoading(text.Text) && !HasRole(text.Widget, scan.Form, "loading"))
      Add(faults, TFitRule::StillLoading, text.Widget, "still reads as loading after its data came");
    if (ReadsDayZero(text.Text))
      Add(faults, TFitRule::StillLoading, text.Widget, "writes a date never given as 30 December 1899");
  }
  CheckHeadingsOverBlanks(scan, faults);
}

// The screens write sizes as "kB", "MB", "GB" in English; "Kb" and "Mb" are
// bits, or another style beside them.
void CheckSizeUnits(const TScan& scan, TFaults& faults) {
  if (scan.Context.Russian) return;
  static const QRegularExpression unit(QStringLiteral("\\d\\s*(Kb|Mb|Gb|KB|Tb)\\b|\\((Kb|Mb|Gb|KB)\\)"));
  for (const auto& [widget, text] : ReadTexts(scan, false))
    if (unit.match(text).hasMatch())
      Add(faults, TFitRule::SizeUnit, widget, "writes a size in another unit style than kB, MB, GB");
}

// ---- What the pinned area or the window's edge may not cut. ----

// A row of a table: the screens name their rows' frames "...Item".
bool IsTableRow(const QWidget* widget) {
  const std::string name = ClassName(widget);
  return name.ends_with("Item") || name.ends_with("ItemFrame");
}

// A widget in one of the kit's lists or a list view: a row there is one of
// many, and the fold may cut it.
bool InListRow(const QWidget* widget, const QWidget* form) {
  if (IsTableRow(widget)) return true;
  for (const QWidget* w = widget->parentWidget(); w != nullptr && w != form; w = w->parentWidget())
    if (dynamic_cast<const TStackViewFrame*>(w) != nullptr ||
        dynamic_cast<const TRecyclerViewFrame*>(w) != nullptr ||
        qobject_cast<const QAbstractItemView*>(w) != nullptr || Role(w) == QLatin1String("list"))
      return true;
  return false;
}

// One of a column of like buttons (a menu of actions): a row of a list.
bool InButtonList(const QWidget* widget) {
  const QWidget* parent = widget->parentWidget();
  if (parent == nullptr) return false;
  int like = 0;
  for (const QObject* child : parent->children())
    if (auto* w = qobject_cast<const QWidget*>(child);
        w != nullptr && !w->isHidden() && w->width() == widget->width() && ClassName(w) == ClassName(widget))
      ++like;
  return like >= 4;
}

// A control a person presses: a button, a kit button with a face, a link.
bool IsPressable(const QWidget* widget) {
  if (auto* label = qobject_cast<const QLabel*>(widget))
    return label->text().contains(QLatin1String("<a "), Qt::CaseInsensitive);
  if (auto* text = dynamic_cast<const TTextFrame*>(widget)) return !text->TextLinks.Links.empty();
  if (dynamic_cast<const TSwitchFrame*>(widget) != nullptr) return true;
  if (widget->height() > 64) return false;  // a card that opens, not a button
  // A kit button with a faint face or only a caption is pressed all the same.
  return QtButton(widget) != nullptr ||
         (dynamic_cast<const TClickRectangle*>(widget) != nullptr &&
          (qAlpha(static_cast<const TClickRectangle*>(widget)->FillColor) > 0 || IsOpaqueButton(widget) ||
           !KitCaption(widget).isEmpty()));
}

// The caption of a fee or total line ("Fee", "Total:"; "Total in ZBTC" for
// the prefix "Total in "), not a longer caption that starts with one ("Total
// amount" of a token's supply).
bool IsTotalCaption(const TScan& scan, const QString& text) {
  QString caption = text.simplified();
  while (caption.endsWith(':')) caption.chop(1);
  return !caption.isEmpty() && std::any_of(scan.Context.TotalCaptions.begin(),
                                           scan.Context.TotalCaptions.end(), [&](const QString& one) {
                                             return one.endsWith(' ') ? caption.startsWith(one)
                                                                      : caption == one.simplified();
                                           });
}

// The fee and total lines of the form: each caption with the labels beside
// it or right under it in its container.
std::vector<std::pair<const QWidget*, QRect>> TotalLines(const TScan& scan) {
  std::vector<std::pair<const QWidget*, QRect>> lines;
  for (const TText& caption : scan.Texts) {
    if (!IsTotalCaption(scan, caption.Text)) continue;
    const QRect own = RectIn(caption.Widget, scan.Form);
    QRect line = own;
    for (const TText& value : scan.Texts) {
      if (value.Widget == caption.Widget || value.Widget->parentWidget() != caption.Widget->parentWidget())
        continue;
      const QRect place = RectIn(value.Widget, scan.Form);
      if (place.top() < own.bottom() && place.bottom() > own.top()) line |= place;
    }
    // Under the caption: its value, or the field it is typed in and the
    // line under the field (a balance), each right under the one before.
    for (int step = 0; step < 2; ++step)
      for (const QWidget* value : scan.Widgets) {
        const bool shown = qobject_cast<const QLineEdit*>(value) != nullptr ||
                           std::any_of(scan.Texts.begin(), scan.Texts.end(),
                                       [&](const TText& text) { return text.Widget == value; });
        const QRect place = RectIn(value, scan.Form);
        if (shown && value != caption.Widget && value->parentWidget() == caption.Widget->parentWidget() &&
            place.top() >= line.bottom() - 1 && place.top() - line.bottom() <= 8 &&
            place.left() < line.right() && place.right() > line.left()) {
          line |= place;
          break;
        }
      }
    lines.emplace_back(caption.Widget, line);
  }
  return lines;
}

// What cuts `rect` of `widget`: "" when nothing, or it shows whole or not at all.
std::string CutBy(const TScan& scan, const QWidget* widget, const QRect& rect) {
  const QWidget* form = scan.Form;
  QRect seen = rect;
  std::string by;
  for (const QWidget* w = widget->parentWidget(); w != nullptr && !seen.isEmpty();
       w = w == form ? nullptr : w->parentWidget()) {
    const QRect bounds = RectIn(w, form);
    if (!bounds.adjusted(-1, -1, 1, 1).contains(seen) && by.empty())
      by = w == form ? "the window's edge" : IsScrollViewport(w) ? "the fold above the pinned area" : "";
    seen &= bounds;
  }
  if (seen.isEmpty() || IsHidden(scan, widget, seen)) return "";
  // A slider's pages are cut at its sides on purpose; the fold cuts across.
  if (!by.empty() && (seen.height() < rect.height() - 1 || by == "the window's edge")) return by;
  for (const QWidget* bar : scan.Widgets)
    if (Role(bar) == QLatin1String("actionBar") && !IsInside(widget, bar) && DrawnAbove(scan, bar, widget) &&
        Meet(seen, VisibleRect(bar, form)))
      return "the pinned action bar drawn over it";
  return "";
}

void CheckActionCut(const TScan& scan, TFaults& faults) {
  for (const QWidget* widget : scan.Widgets) {
    // The primary action is held to its own rule.
    const QString caption = QtButton(widget) != nullptr ? QtButton(widget)->text() : KitCaption(widget);
    if (!IsPressable(widget) || InListRow(widget, scan.Form) || InButtonList(widget) ||
        Role(widget) == QLatin1String("primaryAction") ||
        MatchesCaption(caption, scan.Context.PrimaryCaptions))
      continue;
    if (const std::string by = CutBy(scan, widget, RectIn(widget, scan.Form)); !by.empty())
      Add(faults, TFitRule::ActionCut, widget, "is an action cut by " + by);
  }
  for (const auto& [caption, line] : TotalLines(scan))
    if (const std::string by = CutBy(scan, caption, line); !by.empty())
      Add(faults, TFitRule::ActionCut, caption, "is a fee or total line cut by " + by);
}

// ---- One drawn element over another. ----

// A round picture: a drawn emblem, or a filled rectangle as round as it is wide.
bool IsDisc(const QWidget* widget) {
  if (auto* panel = dynamic_cast<const TImagePanel*>(widget))
    return IsEmblemPicture(panel->StyleLookup) && ResourcesForm != nullptr &&
           ResourcesForm->GetBitmap(panel->StyleLookup) != nullptr;
  auto* rectangle = dynamic_cast<const TRectangle*>(widget);
  return rectangle != nullptr && dynamic_cast<const TClickRectangle*>(widget) == nullptr &&
         qAlpha(rectangle->FillColor) >= 0x20 && widget->width() >= 16 &&
         std::abs(widget->width() - widget->height()) <= 2 && rectangle->XRadius * 2 >= widget->width() - 2;
}

// A screen's picture (a success mark, a welcome picture): drawn in its box,
// with no text of its own on it.
bool IsIllustration(const QWidget* widget) {
  auto* panel = dynamic_cast<const TImagePanel*>(widget);
  return panel != nullptr && QString::fromStdString(panel->StyleLookup).contains(QLatin1String("Image")) &&
         ResourcesForm != nullptr && ResourcesForm->GetBitmap(panel->StyleLookup) != nullptr;
}

// The drawn part of a sheet: its cards, panels and drawers (a sheet's own
// frame may span the form and paint nothing).
std::vector<const QWidget*> SheetFaces(const TScan& scan) {
  std::vector<const QWidget*> faces;
  for (const QWidget* widget : scan.Widgets)
    if (Hides(widget) && dynamic_cast<const TPickerViewFrame*>(widget) == nullptr &&
        OnOverlay(widget, scan.Form) && widget->width() >= scan.Form->width() / 2 &&
        !VisibleRect(widget, scan.Form).isEmpty())
      faces.push_back(widget);
  return faces;
}

// The overlay a widget lies on, or nullptr.
const QWidget* OverlayOf(const QWidget* widget, const QWidget* form) {
  const QWidget* overlay = nullptr;
  for (const QWidget* w = widget; w != nullptr && w != form; w = w->parentWidget())
    if (IsOverlay(w)) overlay = w;
  return overlay;
}

void CheckDrawnOver(const TScan& scan, TFaults& faults) {
  const QWidget* form = scan.Form;
  // The slide-in picker spans the form and veils it above its drawer.
  const auto hidden = [&](const QWidget* widget, const QRect& rect) {
    return std::any_of(scan.Hiders.begin(), scan.Hiders.end(), [&](const QWidget* hider) {
      return !IsInside(hider, widget) && DrawnAbove(scan, hider, widget) &&
             VisibleRect(hider, form).contains(rect);
    });
  };
  std::vector<const QWidget*> shapes;  // icons, discs and pictures that show
  for (const QWidget* widget : scan.Widgets)
    if ((IsIcon(widget) || IsDisc(widget) || IsIllustration(widget)) &&
        !VisibleRect(widget, form).isEmpty() && !hidden(widget, VisibleRect(widget, form)))
      shapes.push_back(widget);
  // A sheet's edge across a picture, a text or an icon of the form under it
  // shows a half of each.
  const std::vector<const QWidget*> faces = SheetFaces(scan);
  for (const QWidget* shape : shapes) {
    const QRect place = VisibleRect(shape, form);
    const auto cut = std::find_if(faces.begin(), faces.end(), [&](const QWidget* face) {
      const QRect sheet = VisibleRect(face, form);
      return !IsInside(shape, OverlayOf(face, form)) && DrawnAbove(scan, face, shape) && Meet(place, sheet) &&
             !sheet.contains(place);
    });
    if (cut != faces.end())
      Add(faults, TFitRule::DrawnOver, shape, "is cut in part by the sheet " + Describe(*cut));
  }
  // A disc across a text, or two shapes across each other, on one layer; a
  // text laid wholly on a disc's face is its caption.
  for (const QWidget* shape : shapes) {
    const QRect place = VisibleRect(shape, form);
    const QWidget* layer = OverlayOf(shape, form);
    // A screen's picture has no text of its own on it at all.
    const bool picture = IsIllustration(shape);
    if (IsDisc(shape) || picture)
      for (const TText& text : scan.Texts)
        if (!hidden(text.Widget, text.Drawn) && OverlayOf(text.Widget, form) == layer &&
            !IsInside(text.Widget, shape) && Meet(text.Drawn, place) &&
            (picture || !place.contains(text.Drawn)))
          Add(faults, TFitRule::DrawnOver, text.Widget,
              std::string(picture ? "lies over the picture " : "lies in part over the disc ") +
                  Describe(shape));
    for (const QWidget* other : shapes)
      if (other != shape && scan.Order.at(other) > scan.Order.at(shape) && OverlayOf(other, form) == layer &&
          !IsInside(other, shape) && !IsInside(shape, other)) {
        const QRect second = VisibleRect(other, form);
        // A small mark on a picture's corner (a status tick) is its badge.
        const QRect& small = second.width() < place.width() ? second : place;
        const QRect& large = second.width() < place.width() ? place : second;
        const bool badge = small.width() * 2 <= large.width();
        if (Meet(place, second) && !place.contains(second) && !second.contains(place) && !badge)
          Add(faults, TFitRule::DrawnOver, other, "lies in part over " + Describe(shape));
      }
  }
  // An emblem that can only show letters stands in for a picture it lacks.
  for (const QWidget* shape : shapes)
    if (auto* panel = dynamic_cast<const TImagePanel*>(shape);
        panel != nullptr && IsDisc(panel) && EmblemShowsLetters(panel->StyleLookup))
      Add(faults, TFitRule::DrawnOver, panel, "is a letter disc in place of a picture");
}

// ---- Figures and tables that read apart. ----

// A figure drawn on lines of its own for its number and its unit reads as two
// values; the room for it is made elsewhere (its caption wraps, or it stands
// under its caption).
void CheckFigureUnitWrap(const TScan& scan, TFaults& faults) {
  static const QRegularExpression digit(QStringLiteral("\\d"));
  for (const QWidget* widget : scan.Widgets) {
    auto* figure = dynamic_cast<const TFigureLabel*>(widget);
    if (figure == nullptr || VisibleRect(figure, scan.Form).isEmpty()) continue;
    const QStringList lines = figure->ShownLines();
    if (lines.size() < 2 || std::all_of(lines.begin(), lines.end(),
                                        [](const QString& line) { return digit.match(line).hasMatch(); }))
      continue;
    // A statistic's row: its caption on its left, on its first line.
    const QRect place = RectIn(figure, scan.Form);
    const bool captioned = std::any_of(scan.Texts.begin(), scan.Texts.end(), [&](const TText& text) {
      const QRect caption = RectIn(text.Widget, scan.Form);
      return text.Widget != figure && text.Widget->parentWidget() == figure->parentWidget() &&
             IsOwnText(scan.Context, text.Text) && caption.right() < place.left() &&
             caption.top() < place.top() + place.height() / 2 && caption.bottom() > place.top();
    });
    if (captioned) Add(faults, TFitRule::TableAstray, figure, "wraps its unit onto a line of its own");
  }
}

// The shown texts of `rect`'s lines, top to bottom: texts whose middles lie
// within half a line of each other share one.
std::vector<std::vector<const TText*>> TextLines(std::vector<const TText*> texts) {
  std::sort(texts.begin(), texts.end(),
            [](const TText* a, const TText* b) { return a->Drawn.center().y() < b->Drawn.center().y(); });
  std::vector<std::vector<const TText*>> lines;
  for (const TText* text : texts) {
    if (lines.empty() ||
        text->Drawn.center().y() - lines.back().front()->Drawn.center().y() > text->Drawn.height() / 2)
      lines.emplace_back();
    lines.back().push_back(text);
  }
  return lines;
}

// A table's heads stand on the lines of its rows, each value under a head
// that shares its left or its right edge, and no two heads run together.
void CheckTableHeads(const TScan& scan, TFaults& faults) {
  constexpr int kEdge = 4;     // a value lines up with its head within this
  constexpr int kHeadGap = 8;  // heads closer than this read as one
  std::set<const QWidget*> seen;
  for (const QWidget* row : scan.Widgets) {
    if (!IsTableRow(row) || seen.count(row->parentWidget()) != 0) continue;
    const QRect place = VisibleRect(row, scan.Form);
    if (place.isEmpty()) continue;
    seen.insert(row->parentWidget());  // the first row of its table
    // A row right under another of its kind is not a table's first.
    const bool follows = std::any_of(scan.Widgets.begin(), scan.Widgets.end(), [&](const QWidget* other) {
      const QRect above = RectIn(other, scan.Form);
      return other != row && ClassName(other) == ClassName(row) && above.bottom() >= place.top() - 4 &&
             above.bottom() < place.top() + 2 && above.left() < place.right() && above.right() > place.left();
    });
    if (follows) continue;
    std::vector<const TText*> values;
    for (const TText& text : scan.Texts)
      if (IsInside(text.Widget, row) && !text.Hidden) values.push_back(&text);
    // The heads: the lines of small texts right above the first row.
    std::vector<const TText*> heads;
    int top = place.top();
    for (bool more = true; more;) {
      more = false;
      // The first line ends within 24 px of the row; each next one right
      // above the line before it.
      const int reach = heads.empty() ? 24 : 6;
      for (const TText& text : scan.Texts) {
        // A head is a plain text: a button's caption heads nothing.
        const bool caption =
            text.Widget->parentWidget() != nullptr && IsPressable(text.Widget->parentWidget());
        if (text.Hidden || caption || qobject_cast<const QLabel*>(text.Widget) == nullptr ||
            InListRow(text.Widget, scan.Form) || IsInside(text.Widget, row->parentWidget()) ||
            std::find(heads.begin(), heads.end(), &text) != heads.end() || text.Drawn.bottom() > top + 2 ||
            text.Drawn.bottom() < top - reach || text.Drawn.left() < place.left() - 1 ||
            text.Drawn.right() > place.right() + 1 ||
            (!heads.empty() && QFontInfo(text.Widget->font()).pixelSize() !=
                                   QFontInfo(heads.front()->Widget->font()).pixelSize()))
          continue;
        heads.push_back(&text);
        more = true;
      }
      for (const TText* head : heads) top = std::min(top, head->Drawn.top());
    }
    // A table has a head for each value of its rows; a card of a list with
    // more lines than its sort heads is laid out as one.
    if (heads.size() < 2 || values.size() != heads.size()) continue;
    const auto headLines = TextLines(heads);
    const auto valueLines = TextLines(values);
    for (const auto& line : headLines)
      for (size_t i = 0; i + 1 < line.size(); ++i) {
        std::vector<const TText*> sorted = line;
        std::sort(sorted.begin(), sorted.end(),
                  [](const TText* a, const TText* b) { return a->Drawn.left() < b->Drawn.left(); });
        if (sorted[i + 1]->Drawn.left() - sorted[i]->Drawn.right() < kHeadGap)
          Add(faults, TFitRule::TableAstray, sorted[i]->Widget,
              "runs into the head " + Describe(sorted[i + 1]->Widget));
      }
    // Values stacked on more lines than their heads stand on are not under
    // them; a head may carry its unit on a second line.
    if (valueLines.size() > headLines.size()) {
      Add(faults, TFitRule::TableAstray, row,
          "lays its values on " + std::to_string(valueLines.size()) + " lines under heads on " +
              std::to_string(headLines.size()));
      continue;
    }
    for (const auto& line : valueLines)
      for (const TText* value : line) {
        const bool under = std::any_of(heads.begin(), heads.end(), [&](const TText* head) {
          return std::abs(RectIn(head->Widget, scan.Form).left() - RectIn(value->Widget, scan.Form).left()) <=
                     kEdge ||
                 std::abs(RectIn(head->Widget, scan.Form).right() -
                          RectIn(value->Widget, scan.Form).right()) <= kEdge;
        });
        if (!under) Add(faults, TFitRule::TableAstray, value->Widget, "stands under no head of its column");
      }
  }
}

// The room a line edit leaves its prompt, as the edit paints it: the
// contents of its frame less its text margins, the edit's own two pixels on
// each side, and the buttons or icons drawn inside it on the prompt's line.
int PromptRoom(const QLineEdit* edit) {
  QStyleOptionFrame panel;
  panel.initFrom(edit);
  panel.rect = edit->rect();
  panel.lineWidth =
      edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit) : 0;
  panel.midLineWidth = 0;
  panel.state |= QStyle::State_Sunken;
  panel.features = QStyleOptionFrame::None;
  constexpr int kEditMargin = 2;
  QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit);
  room = room.marginsRemoved(edit->textMargins()).adjusted(kEditMargin, 0, -kEditMargin, 0);
  for (QObject* child : edit->children()) {
    auto* inside = qobject_cast<const QWidget*>(child);
    if (inside == nullptr || !inside->isVisibleTo(edit) || !inside->geometry().intersects(room)) continue;
    if (inside->geometry().center().x() < room.center().x())
      room.setLeft(std::max(room.left(), inside->geometry().right() + 1));
    else
      room.setRight(std::min(room.right(), inside->geometry().left() - 1));
  }
  return room.width();
}

// An empty field shows its prompt on one line, cut to the room inside it:
// a prompt wider than that room is cut, and its end, often what the field
// asks for, is lost.
void CheckPromptCut(const TScan& scan, TFaults& faults) {
  for (const QWidget* widget : scan.Widgets) {
    auto* edit = qobject_cast<const QLineEdit*>(widget);
    if (edit == nullptr || !edit->text().isEmpty() || edit->placeholderText().isEmpty() ||
        VisibleRect(edit, scan.Form).isEmpty())
      continue;
    const int needs = edit->fontMetrics().horizontalAdvance(edit->placeholderText());
    const int room = PromptRoom(edit);
    if (needs > room)
      Add(faults, TFitRule::PromptCut, edit,
          "shows the prompt \"" + edit->placeholderText().toStdString() + "\" in " + std::to_string(room) +
              " px; it needs " + std::to_string(needs));
  }
}

struct TRuleEntry {
  TFitRule Rule;
  const char* Name;
  void (*Check)(const TScan&, TFaults&);
};

// Every check of the fit test, in the order a message lists them.
constexpr TRuleEntry kRules[] = {
    {TFitRule::WindowSize, "window size", CheckWindow},
    {TFitRule::TextCut, "text cut", CheckCut},
    {TFitRule::Outside, "outside its box", CheckOutside},
    {TFitRule::IconMissing, "icon missing", CheckIcons},
    {TFitRule::ScrollWidth, "scroll width", CheckScrollWidth},
    {TFitRule::FigureCut, "figure cut", CheckFigures},
    {TFitRule::PrimaryHidden, "primary action hidden", CheckPrimary},
    {TFitRule::Overlap, "overlap", CheckOverlap},
    {TFitRule::Covered, "under a bar", CheckCovered},
    {TFitRule::Placeholder, "placeholder", CheckPlaceholders},
    {TFitRule::LatinInRussian, "English in Russian", CheckLatin},
    {TFitRule::ForeignDate, "foreign date",
     [](const TScan& scan, TFaults& faults) {
       CheckDates(scan, faults);
       CheckDateWriter(scan, faults);
     }},
    {TFitRule::EmptyList, "empty without empty-state", CheckEmpty},
    {TFitRule::CloseOverTitle, "close over title", CheckClose},
    {TFitRule::FigureFloor, "figure below the floor", CheckFigureFloor},
    {TFitRule::TitleWrap, "title wrapped with room", CheckTitleWrap},
    {TFitRule::DesktopWidget, "desktop widget", CheckDesktopWidgets},
    {TFitRule::StillLoading, "value still loading", CheckStillLoading},
    {TFitRule::SizeUnit, "size unit style", CheckSizeUnits},
    {TFitRule::ActionCut, "action, fee or total cut", CheckActionCut},
    {TFitRule::DrawnOver, "drawn over another", CheckDrawnOver},
    {TFitRule::TableAstray, "figure or table astray",
     [](const TScan& scan, TFaults& faults) {
       CheckFigureUnitWrap(scan, faults);
       CheckTableHeads(scan, faults);
     }},
    {TFitRule::PromptCut, "prompt wider than its field", CheckPromptCut},
};
static_assert(std::size(kRules) == kFitRuleCount);

}  // namespace

std::string FitClassName(const QWidget* widget) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(*widget).name(), nullptr, nullptr, &status), std::free);
  return status == 0 ? name.get() : typeid(*widget).name();
}

QRect FitVisibleRect(const QWidget* widget, const QWidget* form) { return VisibleRect(widget, form); }

const char* FitRuleName(TFitRule rule) { return kRules[static_cast<int>(rule)].Name; }

std::vector<TFitFault> FitFaults(const QWidget* form, const TFitContext& context) {
  const TScan scan = Scan(form, context);
  TFaults faults;
  for (const TRuleEntry& rule : kRules) rule.Check(scan, faults);
  return faults;
}

void AddDataWords(std::set<QString>& words, const QString& text) {
  static const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
  for (auto it = latin.globalMatch(text); it.hasNext();) words.insert(it.next().captured());
}

QStringList EnglishWords(const QString& text, const std::set<QString>& dataWords) {
  static const QRegularExpression space(QStringLiteral("\\s+"));
  static const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
  // A month's name beside a number is a date, which the date rule reports.
  static const QRegularExpression month(
      QStringLiteral("^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]*$"));
  static const QRegularExpression digit(QStringLiteral("\\d"));
  std::set<QString> data;
  for (const QString& word : dataWords) data.insert(word.toLower());
  QStringList english;
  for (const QString& token : text.split(space, Qt::SkipEmptyParts)) {
    if (IsDataToken(token)) continue;
    for (auto it = latin.globalMatch(token); it.hasNext();) {
      const QString run = it.next().captured();
      const bool date = month.match(run).hasMatch() && digit.match(text).hasMatch();
      if (!date && !IsAllowedLatin(run) && data.count(run.toLower()) == 0) english << run;
    }
  }
  return english;
}

bool IsAllowedLatin(const QString& word) {
  // Tickers, units, the brand and the names that stay Latin in Russian copy.
  static const std::set<QString> allowed{
      "QVX",      "JXT",      "NUBX",   "BTC",     "LTC",      "ETH",      "USDT",    "USD",
      "TRX",      "TRON",     "ZBTC",   "ZETH",    "ZLTC",     "ZUSDT",    "ZVT",     "TON",
      "Kb",       "Mb",       "Gb",     "Tb",      "KB",       "MB",       "GB",      "TB",
      "px",       "Zentalor", "ZToken", "ZTokens", "DEX",      "NFT",      "DeFi",    "Pro",
      "ID",       "QR",       "PIN",    "URI",     "URL",      "SEED",     "Face",    "Touch",
      "Pay",      "JSON",     "API",    "IP",      "Facebook", "Telegram", "Bitcoin", "Ethereum",
      "Litecoin", "Tether",   "Tron",   "ROI",     "OK",       "CVC",      "Google",  "Authenticator"};
  return allowed.count(word) != 0;
}
