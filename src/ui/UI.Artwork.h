#pragma once
// The application's own pictures, drawn at start for every screen scale:
// emblems and cards in each coin's colour, simple vector icons and shapes.
// Only their style names are fixed; the drawings are ours.

class TResourcesForm;

// Fills the resources form's style books, image list and brushes.
void LoadArtwork(TResourcesForm& form);
