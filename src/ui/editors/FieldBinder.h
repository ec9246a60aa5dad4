#pragma once

#include "core/editors/FieldTable.h"

#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>

class EditedFile;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

// Binds a page's controls to the keys of a field table: shows a loaded file's values in them
// and turns them back into values, each by its field's codec. A page is a layout plus bindings.
class FieldBinder {
public:
    explicit FieldBinder(const FieldTable& table) : table_(table) {}

    void bind(const QString& key, QLineEdit* text);
    // Rows: the selector's rows are the field's value table, in order.
    void bind(const QString& key, QComboBox* rows);
    void bind(const QString& key, QCheckBox* flag);
    // Signed: a sign selector with the rows "+" and "-", and the digits.
    void bind(const QString& key, QComboBox* sign, QLineEdit* digits);

    // Shows every bound field of file. A selector gets, after its table's rows, the rows the
    // file adds (EditedFile::moreRows), each named by its identifier. A stored identifier that
    // no row stands for is kept for the save: the empty selector shows it greyed, and a row of
    // its own at the end, marked as not in the table, picks it again. A field the file lacks
    // shows disabled and empty.
    void show(const EditedFile& file);
    // The bound fields' values, for the fields the file shown last has. Throws UsageError
    // naming the field by its label on screen when controls hold no value that can be written
    // (a number out of its form that is not the value the file holds).
    FieldValues values() const;
    // The value the controls bound to key hold now (as values() would write it).
    QByteArray value(const QString& key) const;
    // Empties every bound control and forgets every kept identifier: a page that is cleared.
    void clear();

    // The keys bound, in the order they were bound.
    QStringList keys() const;
    // The controls bound to key, the one a mark stands beside first; empty when key has none.
    QList<QWidget*> controlsOf(const QString& key) const;
    // Puts value into key's controls as show() puts a file's value there (an identifier no row
    // stands for gets a row of its own), so that a save writes it; a field the file lacks stays.
    void showValue(const QString& key, const QByteArray& value);
    // value as key's controls show it, for a tooltip: a row's caption with its identifier,
    // ticked or not, the text as it is.
    QString shownValue(const QString& key, const QByteArray& value) const;

    // Whether a bound control holds something other than what show() put there or what was
    // kept last (after a save).
    bool changedSinceShown() const;
    void keepShown();
    // The caption of the label standing for key's control, without its colon (the key when it
    // has no label); empty when key has no control.
    QString caption(const QString& key) const;
    // Runs on every change of a bound control, by the user or by the page.
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }

    static QStringList signRows() { return {QStringLiteral("+"), QStringLiteral("-")}; }

private:
    struct Binding {
        const Field* field = nullptr;
        QPointer<QLineEdit> text;
        QPointer<QComboBox> rows;
        QPointer<QCheckBox> flag;
        // Rows: the rows the file shown adds after the table's (EditedFile::moreRows).
        QList<QByteArray> fileRows;
        // Rows: the identifiers of the rows after the table's, the file's own and then the
        // stored one no other row stands for, when there is one (keptLast).
        QList<QByteArray> addedRows;
        bool keptLast = false;
        QList<QWidget*> widgets() const;
    };
    // What a binding's controls hold, compared as they are, so that no codec can fail.
    struct ControlState {
        QString text;
        int row = -1;
        bool checked = false;
        bool operator==(const ControlState&) const = default;
    };
    Binding& add(const QString& key);
    // Shows stored in binding's controls; present: the file holds the field.
    void showStored(Binding& binding, const QByteArray& stored, bool present);
    // Puts a selector's rows back to its table's, then adds ids after them: the file's own
    // rows, named as they are, and a stored identifier no row stands for, marked.
    static void setAddedRows(Binding& binding, const QList<QByteArray>& more, const QByteArray& unlisted);
    void watch(const Binding& binding);
    QByteArray valueOf(const Binding& binding) const;
    static ControlState stateOf(const Binding& binding);
    // The caption of the label standing for binding's control, without its colon.
    QString labelOf(const Binding& binding) const;

    const FieldTable& table_;
    QList<Binding> bindings_;
    // Identifiers a file held that no row stands for, by key.
    QMap<QString, QByteArray> kept_;
    QList<QString> absent_;
    QList<ControlState> shown_;
    std::function<void()> changed_;
    // The values the file shown last holds, by key: what may go back as it is.
    QMap<QString, QByteArray> stored_;
};
