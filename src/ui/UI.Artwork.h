#pragma once
// The application's own pictures and control styles, compiled in as Qt
// resources: one SVG file per style name, drawn at each screen scale when a
// screen first asks for it, and one style sheet per control style. Only the
// names are fixed.

class TResourcesForm;

// Fills the resources form's style books, image list, control styles and
// brushes. The pictures are decoded when first asked for.
void LoadArtwork(TResourcesForm& form);

class QString;
// `sheet` with each colour it names by its token ("@kAccent") written out;
// a name that is no token is left as it stands, which Qt then refuses.
QString ResolveStyleColors(const QString& sheet);
