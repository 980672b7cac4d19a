#include "UI.KitMarkers.h"

#include <QWidget>

namespace {

constexpr char kRoleProperty[] = "ztRole";

}  // namespace

const char* KitPieceName(TKitPiece piece) {
  switch (piece) {
    case TKitPiece::Figure: return "figure";
    case TKitPiece::PrimaryAction: return "primaryAction";
    case TKitPiece::ActionBar: return "actionBar";
    case TKitPiece::EmptyState: return "emptyState";
    case TKitPiece::LoadingState: return "loading";
    case TKitPiece::SheetTitle: return "sheetTitle";
    case TKitPiece::SheetClose: return "sheetClose";
    case TKitPiece::Sheet: return "sheet";
    case TKitPiece::TabBar: return "tabBar";
    case TKitPiece::TopBar: return "topBar";
    case TKitPiece::List: return "list";
    case TKitPiece::Data: return "data";
    case TKitPiece::DropField: return "dropField";
  }
  return "";
}

void MarkKitPiece(QWidget* widget, TKitPiece piece) {
  widget->setProperty(kRoleProperty, KitPieceName(piece));
}

void ClearKitPiece(QWidget* widget) { widget->setProperty(kRoleProperty, QVariant()); }

bool IsKitPiece(const QWidget* widget, TKitPiece piece) {
  return widget->property(kRoleProperty).toString() == QLatin1String(KitPieceName(piece));
}
