/*
 * Walks a laid-out Qt form and lists where a keyboard or screen-reader user is worse off than one
 * with a mouse. AccessFaults first has Controls gather the visible controls that a click reaches,
 * each with the kind KindOf gives it and the rectangle it shows. The role, name, Tab and key
 * checks then read that one list and append to one list of faults, which is sorted by rule at the
 * end. Geometry decides both what is gathered and what reads first, so the form must have its
 * final size before the walk. CheckKeys alone sends events to the widgets; the other checks only
 * look.
 */
#include "AccessWalk.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "Frame.Arc.h"
#include "UI.KitButton.h"

namespace {

// Controls the screens make clickable by mouse handlers of their own, without
// a Qt button's keyboard path: a click on one is an action Tab and the keys
// must reach too.
const char* const kHandMadeClickables[] = {"TListItem"};

bool IsHandMade(const QWidget* widget) {
  // A ring takes a click only while it shows its cancel mark.
  if (auto* ring = dynamic_cast<const TArcFrame*>(widget)) return ring->CancelVisible();
  // The other hand-made controls are known by class name alone. The "::" in the suffix keeps the
  // match to whole names: "ns::TListItem" is one, "TMyListItem" is not.
  const std::string name = FitClassName(widget);
  return std::any_of(std::begin(kHandMadeClickables), std::end(kHandMadeClickables), [&](const char* made) {
    const std::string suffix = std::string("::") + made;
    return name == made || (name.size() > suffix.size() && name.ends_with(suffix));
  });
}

// Searches the label's text as written, markup included, so an anchor without an href does not
// make the label a link.
bool HasLinks(const QLabel* label) {
  static const QRegularExpression link(QStringLiteral("<a\\s[^>]*href"),
                                       QRegularExpression::CaseInsensitiveOption);
  return link.match(label->text()).hasMatch();
}

// The kind picks the checks: None is no control at all, Field is left out of the role check and
// named under a rule of its own, and only Button and Link are tried by keys.
enum class TKind { None, Button, Link, Choice, Tabs, Field };

TKind KindOf(const QWidget* widget) {
  if (qobject_cast<const QAbstractButton*>(widget) != nullptr || IsHandMade(widget)) return TKind::Button;
  if (auto* label = qobject_cast<const QLabel*>(widget)) return HasLinks(label) ? TKind::Link : TKind::None;
  // Must stand before the Field test: QDateTimeEdit derives from QAbstractSpinBox and would
  // otherwise be taken for a field.
  if (qobject_cast<const QComboBox*>(widget) != nullptr ||
      qobject_cast<const QDateTimeEdit*>(widget) != nullptr)
    return TKind::Choice;
  if (qobject_cast<const QTabBar*>(widget) != nullptr) return TKind::Tabs;
  if (qobject_cast<const QLineEdit*>(widget) != nullptr ||
      qobject_cast<const QTextEdit*>(widget) != nullptr ||
      qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
      qobject_cast<const QAbstractSpinBox*>(widget) != nullptr)
    return TKind::Field;
  return TKind::None;
}

// A control inside another control (a spin box's line edit, a label of a
// button) is part of it.
bool InsideControl(const QWidget* widget, const QWidget* form) {
  // Starts at the parent and stops short of the form, so neither the widget's own kind nor the
  // form's makes it a part of something.
  for (const QWidget* w = widget->parentWidget(); w != nullptr && w != form; w = w->parentWidget())
    if (KindOf(w) != TKind::None) return true;
  return false;
}

bool IsInside(const QWidget* widget, const QWidget* container) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
    if (w == container) return true;
  return false;
}

// A click reaches some point of what shows of `widget`: nothing drawn over it
// (a drawer, a dialog's veil) takes the click there.
bool Reached(const QWidget* widget, const QWidget* form, const QRect& shown) {
  // Drawn in by a pixel so that the corners tried are the widget's own and not its border with a
  // neighbour: of a 10 by 10 rectangle at 0,0 the corners tried run from 1,1 to 8,8.
  const QRect inner = shown.adjusted(1, 1, -1, -1);
  for (const QPoint point :
       {shown.center(), inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
    // childAt gives the deepest child at the point, often a label or picture on the control, so a
    // hit on anything inside the control counts as one on it.
    const QWidget* hit = form->childAt(point);
    if (hit != nullptr && IsInside(hit, widget)) return true;
  }
  return false;
}

struct TControl {
  QWidget* Widget;
  TKind Kind;
  QRect Shown;  // in the form's coordinates
};

// Lists the controls depth first, in the order of each parent's children. That order is kept in
// the faults of each rule. A hidden child is skipped with all it holds, and so is a child that is
// a window of its own.
std::vector<TControl> Controls(QWidget* form) {
  std::vector<TControl> controls;
  std::function<void(QWidget*)> walk = [&](QWidget* widget) {
    for (QObject* child : widget->children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (w == nullptr || w->isWindow() || !w->isVisibleTo(form)) continue;
      const TKind kind = KindOf(w);
      if (kind != TKind::None && !InsideControl(w, form)) {
        const QRect shown = FitVisibleRect(w, form);
        // More than two pixels each way, since Reached takes one off every side: a strip 3 px wide
        // still leaves one pixel to try, one of 2 px leaves none.
        if (shown.width() > 2 && shown.height() > 2 && Reached(w, form, shown))
          controls.push_back({w, kind, shown});
      }
      // Goes on below controls and plain holders alike; what lies inside a control is dropped by
      // InsideControl, not by ending the walk here.
      walk(w);
    }
  };
  walk(form);
  return controls;
}

std::string Describe(const QWidget* widget) {
  QString caption;
  if (auto* label = qobject_cast<const QLabel*>(widget)) {
    // A button without text falls through to the last branch, where the kit's caption is asked
    // for. The result reads like: QPushButton "ok" "Send", with line breaks in the caption turned
    // into blanks.
    caption = label->text();
  } else if (auto* button = qobject_cast<const QAbstractButton*>(widget);
             button && !button->text().isEmpty()) {
    caption = button->text();
  } else if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
    caption = edit->placeholderText();
  } else {
    caption = KitCaption(widget);
  }
  return FitClassName(widget) + " \"" + widget->objectName().toStdString() + "\" \"" +
         caption.simplified().toStdString() + "\"";
}

using TFaults = std::vector<TAccessFault>;

void Add(TFaults& faults, TAccessRule rule, const QWidget* widget, const std::string& detail) {
  faults.push_back({rule, Describe(widget), detail});
}

// Qt owns the interface it returns, so callers must not delete it; it may be null, which the
// callers test.
QAccessibleInterface* Interface(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

// Looks at the widget's own interface and its direct children, no deeper. The children matter for
// a tab bar, which is itself a list of tabs and holds the PageTab role only in its tabs.
bool HasRole(QAccessibleInterface* face, const std::set<QAccessible::Role>& roles) {
  if (face == nullptr) return false;
  if (roles.count(face->role()) != 0) return true;
  for (int i = 0; i < face->childCount(); ++i)
    if (QAccessibleInterface* child = face->child(i); child != nullptr && roles.count(child->role()) != 0)
      return true;
  return false;
}

void CheckRoles(const std::vector<TControl>& controls, TFaults& faults) {
  static const std::set<QAccessible::Role> roles{
      QAccessible::Button,      QAccessible::Link,       QAccessible::CheckBox,
      QAccessible::RadioButton, QAccessible::PageTab,    QAccessible::ComboBox,
      QAccessible::SpinBox,     QAccessible::ButtonMenu, QAccessible::ButtonDropDown};
  for (const TControl& control : controls) {
    if (control.Kind == TKind::Field) continue;
    // A widget with no interface fails HasRole too, and its fault shows role -1.
    QAccessibleInterface* face = Interface(control.Widget);
    if (!HasRole(face, roles))
      Add(faults, TAccessRule::ClickRole, control.Widget,
          "takes a click but is announced with role " +
              std::to_string(face != nullptr ? static_cast<int>(face->role()) : -1));
  }
}

// A control or text the kit marks as data (a name, a symbol): its Latin
// words are the data's, not English copy.
bool IsData(const QWidget* widget) {
  // Climbs through all the parents, past the form as well, so a mark on a holder covers everything
  // in it.
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
    if (w->property("ztRole").toString() == QLatin1String("data")) return true;
  return false;
}

QString NameOf(QWidget* widget) {
  QAccessibleInterface* face = Interface(widget);
  if (face == nullptr) return {};
  QString name = face->text(QAccessible::Name).trimmed();
  // A tab bar is named by its tabs.
  if (name.isEmpty() && qobject_cast<const QTabBar*>(widget) != nullptr) {
    QStringList tabs;
    for (int i = 0; i < face->childCount(); ++i)
      if (QAccessibleInterface* tab = face->child(i)) tabs << tab->text(QAccessible::Name);
    // Tabs "Buy" and "Sell" give "Buy Sell"; tabs without names leave only blanks, which trim to
    // an empty name and are reported.
    name = tabs.join(' ').trimmed();
  }
  return name;
}

// Runs twice, once for the fields and once for the other controls, so that each set gets its own
// rule and wording. An empty name is a fault in either language; the words are looked at only
// under Russian.
void CheckNames(const std::vector<TControl>& controls, const TFitContext& context, bool fields,
                TFaults& faults) {
  const TAccessRule rule = fields ? TAccessRule::FieldName : TAccessRule::ClickName;
  for (const TControl& control : controls) {
    if ((control.Kind == TKind::Field) != fields) continue;
    const QString name = NameOf(control.Widget);
    if (name.isEmpty()) {
      Add(faults, rule, control.Widget,
          fields ? "has neither a label nor a prompt as its name" : "has no name");
      continue;
    }
    if (!context.Russian || IsData(control.Widget)) continue;
    // A copy for each control: the words of its data labels excuse its own name and no other
    // control's.
    std::set<QString> data = context.DataWords;
    for (const QLabel* label : control.Widget->findChildren<QLabel*>())
      if (IsData(label)) AddDataWords(data, label->text());
    // Under Russian the name "Send QVX" is reported for "Send" alone, as QVX is among the allowed
    // Latin words.
    const QStringList english = EnglishWords(name, data);
    if (!english.isEmpty())
      Add(faults, rule, control.Widget, "is named in English \"" + english.join(' ').toStdString() + "\"");
  }
}

// The form itself is tested too, and the climb ends there.
bool EnabledUpTo(const QWidget* widget, const QWidget* form) {
  for (const QWidget* w = widget; w != nullptr; w = w == form ? nullptr : w->parentWidget())
    if (!w->isEnabled()) return false;
  return true;
}

// A widget with a focus proxy hands its focus on, so reach and place in the chain are judged on
// the last proxy, while faults still name the control.
QWidget* FocusTarget(QWidget* widget) {
  while (widget->focusProxy() != nullptr) widget = widget->focusProxy();
  return widget;
}

// Where each widget stands in the window's Tab chain.
std::map<const QWidget*, int> TabChain(QWidget* form) {
  std::map<const QWidget*, int> chain;
  // The chain is a ring through the whole window and also holds widgets that Tab passes over. The
  // numbers therefore serve only to compare two places, and Tabbable is asked apart. The count
  // test ends the loop should the ring not lead back to the start.
  QWidget* start = form->window();
  int index = 0;
  for (QWidget* w = start->nextInFocusChain(); w != nullptr && w != start && chain.count(w) == 0;
       w = w->nextInFocusChain())
    chain[w] = index++;
  return chain;
}

bool Tabbable(const QWidget* widget) {
  if ((widget->focusPolicy() & Qt::TabFocus) != 0) return true;
  // A label's links are reached one by one by Tab.
  auto* label = qobject_cast<const QLabel*>(widget);
  return label != nullptr && (label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard) != 0;
}

bool ReadOnlyField(const QWidget* widget) {
  if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->isReadOnly();
  if (auto* edit = qobject_cast<const QTextEdit*>(widget)) return edit->isReadOnly();
  if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) return edit->isReadOnly();
  return false;
}

// The holders of `widget` under `form`, outermost first, and `widget` last.
std::vector<const QWidget*> Lineage(const QWidget* widget, const QWidget* form) {
  std::vector<const QWidget*> line;
  for (const QWidget* w = widget; w != nullptr && w != form; w = w->parentWidget()) line.push_back(w);
  std::reverse(line.begin(), line.end());
  return line;
}

void CheckTabs(QWidget* form, const std::vector<TControl>& controls, TFaults& faults) {
  // Works in two passes: the first reports controls Tab misses and keeps the rest as stops, the
  // second compares the stops' chain order with their reading order. A control already reported as
  // unreachable takes no part in the order.
  const std::map<const QWidget*, int> chain = TabChain(form);
  struct TStop {
    const TControl* Control;
    int Index;
  };
  std::vector<TStop> stops;
  for (const TControl& control : controls) {
    if (!EnabledUpTo(control.Widget, form) || (control.Kind == TKind::Field && ReadOnlyField(control.Widget)))
      continue;
    QWidget* target = FocusTarget(control.Widget);
    const auto at = chain.find(target);
    if (at == chain.end() || !Tabbable(target)) {
      Add(faults, TAccessRule::TabReach, control.Widget, "is not reached by Tab");
      continue;
    }
    // Points into the controls list, which must not change while the stops are in use.
    stops.push_back({&control, at->second});
  }
  // What shows of the controls each widget holds: a group's place.
  std::map<const QWidget*, QRect> groups;
  // Uniting with an empty rectangle gives the other one, so a new entry needs no setup. Controls
  // at 0,0 and 0,30, each 50 by 20, give their column the place 0,0 sized 50 by 50.
  for (const TStop& stop : stops)
    for (const QWidget* w = stop.Control->Widget; w != nullptr && w != form; w = w->parentWidget())
      groups[w] |= stop.Control->Shown;
  // A place wholly below another, or right of it in its row, comes after it.
  const auto before = [](const QRect& a, const QRect& b) {
    if (a.bottom() < b.top()) return true;
    // Sharing a single pixel line is enough to be in one row. Places that overlap both ways come
    // in neither order, so they raise no fault.
    const bool row = a.top() <= b.bottom() && b.top() <= a.bottom();
    return row && a.right() < b.left();
  };
  // Two controls read as the widgets that hold them apart, under the
  // innermost one holding both: a group (a column, a list) is read whole
  // before the next. A control holding the other comes first.
  const auto readsBefore = [&](const QWidget* a, const QWidget* b) {
    const std::vector<const QWidget*> as = Lineage(a, form), bs = Lineage(b, form);
    // Finds the first holder that differs. With a left column holding A above B and a right one
    // holding C, B and C part at the columns, so B reads before C even when C stands higher.
    size_t apart = 0;
    while (apart < as.size() && apart < bs.size() && as[apart] == bs[apart]) ++apart;
    if (apart == as.size()) return true;
    if (apart == bs.size()) return false;
    // Both keys are present, as every holder of a stop was entered above; the lookup adds nothing.
    return before(groups[as[apart]], groups[bs[apart]]);
  };
  // Looks for a stop that Tab reaches later but that reads earlier. The first one found is enough,
  // so a control gets at most one order fault.
  for (const TStop& reached : stops)
    for (const TStop& other : stops)
      if (other.Index > reached.Index && readsBefore(other.Control->Widget, reached.Control->Widget)) {
        Add(faults, TAccessRule::TabOrder, reached.Control->Widget,
            "is reached by Tab before " + Describe(other.Control->Widget) + ", which reads before it");
        break;
      }
}

// Space puts a Qt button down as a press does; it is let up before the key
// is, so the walk clicks nothing.
bool SpacePutsDown(QAbstractButton* button) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QCoreApplication::sendEvent(button, &press);
  const bool down = button->isDown();
  // A Qt button clicks on the key's release only if it is still down, so this line must come
  // before the release is sent.
  button->setDown(false);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QCoreApplication::sendEvent(button, &release);
  return down;
}

void CheckKeys(QWidget* form, const std::vector<TControl>& controls, TFaults& faults) {
  for (const TControl& control : controls) {
    if (!EnabledUpTo(control.Widget, form)) continue;
    switch (control.Kind) {
      case TKind::Button:
        // Hand-made controls are no QAbstractButton and always end in the else branch.
        if (auto* button = qobject_cast<QAbstractButton*>(control.Widget)) {
          if (!SpacePutsDown(button))
            Add(faults, TAccessRule::KeyActivate, control.Widget, "is not put down by Space");
        } else {
          Add(faults, TAccessRule::KeyActivate, control.Widget,
              "clicks by mouse handlers alone, not by the keys");
        }
        break;
      case TKind::Link:
        if (auto* label = qobject_cast<QLabel*>(control.Widget);
            label == nullptr || (label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard) == 0)
          Add(faults, TAccessRule::KeyActivate, control.Widget, "has links the keyboard does not reach");
        break;
      // Choices, tabs and fields are not tried by keys here.
      default: break;
    }
  }
}

// Indexed by the value of TAccessRule, so the names must stand in the order of the enum. The
// assert below compares the count only and counts on FieldName being the last value; it does not
// notice two names swapped.
constexpr const char* kRuleNames[] = {"click role", "click name",     "Tab reach",
                                      "Tab order",  "key activation", "field name"};
static_assert(std::size(kRuleNames) == static_cast<int>(TAccessRule::FieldName) + 1);

}  // namespace

const char* AccessRuleName(TAccessRule rule) { return kRuleNames[static_cast<int>(rule)]; }

std::vector<TAccessFault> AccessFaults(QWidget* form, const TFitContext& context) {
  const std::vector<TControl> controls = Controls(form);
  TFaults faults;
  CheckRoles(controls, faults);
  CheckNames(controls, context, false, faults);
  CheckTabs(form, controls, faults);
  CheckKeys(form, controls, faults);
  CheckNames(controls, context, true, faults);
  // The sort is stable, so within one rule the faults stay in the order the walk met the controls.
  std::stable_sort(faults.begin(), faults.end(),
                   [](const TAccessFault& a, const TAccessFault& b) { return a.Rule < b.Rule; });
  return faults;
}
