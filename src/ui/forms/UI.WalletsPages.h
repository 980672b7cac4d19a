#pragma once
// What the unfinished withdraw and replenish pages share: a bar on top (Back,
// the page's title and, where the page has one, a menu button that says the
// function is not available yet) over a scroll box, and the row of a caption
// that is tapped.

#include <QLabel>
#include <QVBoxLayout>

#include "Frame.NavigationTextBar.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"

// Lays `form` out as such a page; `rows` receives the scroll box's column.
TNavigationTextBarFrame* MakeWalletsPage(TBaseForm* form, const QString& title, bool action,
                                         QVBoxLayout*& rows);
// A light row holding `caption` (returned in `label`) that runs `onClick`.
TClickRectangle* MakeCaptionRow(const QString& caption, QLabel*& label, std::function<void()> onClick);
