#include "Main.FontDatabase.h"

#include <QFontDatabase>

// Every function of QFontDatabase is thread-safe; the first one loads the
// database and holds its lock until it is loaded.
TFontDatabaseLoad::TFontDatabaseLoad() : FThread([] { QFontDatabase::families(); }) {}

TFontDatabaseLoad::~TFontDatabaseLoad() { FThread.join(); }
