#pragma once
// The shape an SVG drawing covers, as one path: what QSvgRenderer paints is
// caught on its way to the device and its strokes outlined, so that the kit's
// path shapes (TPath, the style book's path objects) come from SVG files and
// the screens still fill, scale and turn them in their own colours.

#include <QPainterPath>
#include <QString>

// The area the SVG `file` covers, in the units of its view box, whatever its
// colours; an empty path when the file is missing or is no SVG.
QPainterPath SvgShape(const QString& file);
