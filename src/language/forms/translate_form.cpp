// Translation of a whole dialog by a translation file: every text of the dialog and of what it owns.
#include "language/forms/translate_form.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMetaProperty>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBox>
#include <QTreeWidget>

#include <algorithm>
#include <array>

namespace qvx {

namespace {

// Properties that hold names, formats or markup rather than text for the user.
bool isTechnical(const char* name)
{
    // The content of text editors is the user's data, not a caption.
    static const std::array<const char*, 11> kSkipped = {
        "objectName",    "styleSheet",  "windowFilePath",       "inputMask",     "html",     "markdown",
        "displayFormat", "currentText", "accessibleIdentifier", "documentTitle", "plainText"};
    // Names are compared exactly. A property listed here is never read or written, whatever its
    // type.
    return std::any_of(kSkipped.begin(), kSkipped.end(), [&](const char* s) { return qstrcmp(s, name) == 0; });
}

// Walks every property the meta-object reports, inherited ones included, and translates those
// holding a QString or a QStringList.
void translateProperties(QObject* object, const LanguageLoader& loader)
{
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        // Only a property that is both readable and writable can be read, translated and written
        // back.
        if (!p.isWritable() || !p.isReadable() || isTechnical(p.name())) {
            continue;
        }
        const int type = p.metaType().id();
        if (type == QMetaType::QString) {
            const QString value = p.read(object).toString();
            // Empty strings are not looked up. A value is written back only when its translation
            // differs, so setters of untranslated texts never run.
            if (!value.isEmpty()) {
                const QString translated = loader.TranslateText(value);
                if (translated != value) {
                    p.write(object, translated);
                }
            }
        } else if (type == QMetaType::QStringList) {
            // String lists are written back every time, each entry passed through the loader,
            // empty entries included.
            QStringList values = p.read(object).toStringList();
            for (QString& v : values) {
                v = loader.TranslateText(v);
            }
            p.write(object, values);
        }
    }
}

// Recurses into every child, so each level of the tree is translated. A column's tool tip is
// translated only when it has one.
void translateTreeItem(QTreeWidgetItem* item, const LanguageLoader& loader)
{
    for (int c = 0; c < item->columnCount(); ++c) {
        item->setText(c, loader.TranslateText(item->text(c)));
        if (!item->toolTip(c).isEmpty()) {
            item->setToolTip(c, loader.TranslateText(item->toolTip(c)));
        }
    }
    for (int i = 0; i < item->childCount(); ++i) {
        translateTreeItem(item->child(i), loader);
    }
}

// Item texts are not properties, so each kind of item view gets its own pass. The chain is
// else-if, and only the first cast that matches is applied.
void translateItems(QObject* object, const LanguageLoader& loader)
{
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        for (int i = 0; i < combo->count(); ++i) {
            combo->setItemText(i, loader.TranslateText(combo->itemText(i)));
        }
    } else if (auto* list = qobject_cast<QListWidget*>(object)) {
        for (int i = 0; i < list->count(); ++i) {
            list->item(i)->setText(loader.TranslateText(list->item(i)->text()));
        }
    } else if (auto* tree = qobject_cast<QTreeWidget*>(object)) {
        // The header item holds the column captions, so it is translated like any other item.
        translateTreeItem(tree->headerItem(), loader);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            translateTreeItem(tree->topLevelItem(i), loader);
        }
    } else if (auto* table = qobject_cast<QTableWidget*>(object)) {
        for (int c = 0; c < table->columnCount(); ++c) {
            // Header slots and cells with no item are skipped.
            if (QTableWidgetItem* h = table->horizontalHeaderItem(c)) {
                h->setText(loader.TranslateText(h->text()));
            }
        }
        for (int r = 0; r < table->rowCount(); ++r) {
            if (QTableWidgetItem* h = table->verticalHeaderItem(r)) {
                h->setText(loader.TranslateText(h->text()));
            }
            for (int c = 0; c < table->columnCount(); ++c) {
                if (QTableWidgetItem* cell = table->item(r, c)) {
                    cell->setText(loader.TranslateText(cell->text()));
                }
            }
        }
    } else if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setTabText(i, loader.TranslateText(tabs->tabText(i)));
            // The tab's tool tip is passed to the loader even when it is empty.
            tabs->setTabToolTip(i, loader.TranslateText(tabs->tabToolTip(i)));
        }
    } else if (auto* box = qobject_cast<QToolBox*>(object)) {
        for (int i = 0; i < box->count(); ++i) {
            box->setItemText(i, loader.TranslateText(box->itemText(i)));
        }
    }
}

} // namespace

void TranslateObjectTree(QObject* root, const LanguageLoader& loader)
{
    // Without a loaded file nothing happens, so the dialog keeps its original texts.
    if (root == nullptr || !loader.isLoaded()) {
        return;
    }
    // Changing a text may rebuild a widget's inner objects: hold the others through guarded pointers.
    QList<QPointer<QObject>> objects{root};
    // Every descendant is gathered once, before any text changes. Objects created during
    // translation are not visited, and deleted ones show up as null QPointers and are skipped.
    for (QObject* child : root->findChildren<QObject*>()) {
        objects.append(child);
    }
    for (const QPointer<QObject>& object : objects) {
        if (object) {
            translateProperties(object, loader);
            translateItems(object, loader);
        }
    }
}

// A fresh loader is made for each call, so the file is read again every time. Returns false when
// it cannot be loaded.
bool TranslateForm(QObject* form, const QString& programPath, LanguageLoader::Options options)
{
    LanguageLoader loader(options);
    if (!loader.load(TranslationFilePath(programPath))) {
        return false;
    }
    TranslateObjectTree(form, loader);
    return true;
}

// The result of TranslateForm is not used here: when the file cannot be loaded, the form simply
// keeps its texts.
void TranslateFormIfUkrainian(QObject* form, const QString& programPath, LanguageLoader::Options options, bool ukr)
{
    if (ukr) {
        TranslateForm(form, programPath, options);
    }
}

} // namespace qvx
