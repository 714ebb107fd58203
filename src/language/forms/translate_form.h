// Translation of a whole dialog by a translation file: every text of the dialog and of what it owns.
#pragma once

#include "language/language_loader.h"

#include <QString>

class QObject;

namespace qvx {

// Translates the object and every object it owns, recursively: each text property except the object's
// name (and technical ones such as style sheets and input masks), each item of a combo box, list, tree or
// table, tab and tool-box captions, headers and tool tips. Nothing is changed with an unloaded loader.
void TranslateObjectTree(QObject* root, const LanguageLoader& loader);

// Loads the file (a program path such as "DATA\Ds.lng") and translates the form; false (the form stays
// Russian, no message) when the file is missing.
bool TranslateForm(QObject* form, const QString& programPath, LanguageLoader::Options options);

// In Ukrainian mode (`ukr`), TranslateForm; otherwise nothing.
void TranslateFormIfUkrainian(QObject* form, const QString& programPath, LanguageLoader::Options options, bool ukr);

} // namespace qvx
