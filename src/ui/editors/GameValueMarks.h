#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

struct ListChange;
class QLabel;
class QTableWidget;
class QWidget;

// What marks a field or a list entry that differs from the game's own file: said once, for
// every page and the tests.
namespace gamevalues {
// The context-menu entry that puts the game's value back.
QString restoreCaption();
// The tooltip of a marked control: the game's value as the page shows it, and the way back
// when there is one.
QString tooltip(const QString& shownValue, bool restorable);
// A list entry as a page names it: a skill or spell with its mastery reads
// "HERO_SKILL_LUCK (MASTERY_BASIC)".
QString entryShown(const QByteArray& entry);
} // namespace gamevalues

// Marks the controls of fields whose value differs from the game's own file: a thin bar in the
// platform's highlight colour just left of the control, the game's value in its tooltip, and
// "Przywróć wartość z gry" in its context menu. The bar lies over the gap before the control,
// in no layout, so a mark coming or going moves nothing.
class FieldMarks : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~FieldMarks() override;

    // Marks controls (the bar beside the first); restore, when given, puts the game's value back.
    void mark(const QList<QWidget*>& controls, const QString& gameValue, std::function<void()> restore);
    void unmark(QWidget* first);
    void unmarkAll();
    bool isMarked(const QWidget* first) const { return marks_.contains(first); }
    // The bar beside a marked control, or null.
    QWidget* barOf(const QWidget* first) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Mark {
        QList<QPointer<QWidget>> controls;
        QPointer<QWidget> bar;
        QList<QString> tooltips; // each control's own, given back when the mark goes
        std::function<void()> restore;
    };
    void place(const Mark& mark) const;
    const Mark* markOf(const QObject* control) const;

    QHash<const QWidget*, Mark> marks_;
};

// Shows one of an entry's lists against the game's: the grid's rows of entries the game's file
// lacks in bold, with a tooltip, and, in a line of its own, the game's entries the list lacks,
// each a link that puts it back. A marked row's context menu takes it away again.
class ListMarks : public QObject {
    Q_OBJECT

public:
    // entries: each grid row's entry as the list's add action takes it, in row order.
    using Entries = std::function<QList<QByteArray>()>;
    ListMarks(QTableWidget* grid, QLabel* missing, Entries entries, QObject* parent = nullptr);

    // What puts back a game's entry, and what takes a row away.
    void onRestore(std::function<void(const QByteArray& entry)> addBack, std::function<void(int row)> takeAway);
    // Marks the grid after the list's changes against the game (those of other lists ignored);
    // list is the list's key ("spells").
    void show(const QString& list, const QList<ListChange>& changes);
    // Shows the marks again on the grid as it is now filled.
    void reshow();

private:
    void contextMenu(const QPoint& at);

    QPointer<QTableWidget> grid_;
    QPointer<QLabel> missing_;
    Entries entries_;
    std::function<void(const QByteArray&)> addBack_;
    std::function<void(int)> takeAway_;
    QList<QByteArray> added_;   // entries the game's file lacks
    QList<QByteArray> removed_; // the game's entries the list lacks
    QList<int> addedRows_;
};
