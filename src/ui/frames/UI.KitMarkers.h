#pragma once
// The roles of the kit's pieces, kept on their widgets (the "ztRole"
// property), so that checks of a whole screen (the fit test, assistive
// tools) find a screen's primary action, its figures, its bars and its
// empty states without knowing the screen.

class QWidget;

enum class TKitPiece {
  Figure,         // a label showing an amount, price, percent, balance, date or count
  PrimaryAction,  // the screen's main button
  ActionBar,      // the pinned bar holding the primary (and secondary) action
  EmptyState,     // "nothing yet" in place of a list's rows or a page
  LoadingState,   // shown while the data is asked for
  SheetTitle,     // a sheet's or drawer's title
  SheetClose,     // a sheet's or drawer's close button
  Sheet,          // a sheet or drawer shown over a form
  TabBar,
  TopBar,
  List,       // a list container that is not a scroll area
  Data,       // a label showing outside data (a name, an address, a hash)
  DropField,  // Qt's combo box or date edit in the kit's field style
};

// The property's value for `piece` ("figure", "primaryAction", ...).
const char* KitPieceName(TKitPiece piece);
void MarkKitPiece(QWidget* widget, TKitPiece piece);
// Takes the widget's role away: it is no piece of any kind.
void ClearKitPiece(QWidget* widget);
bool IsKitPiece(const QWidget* widget, TKitPiece piece);
