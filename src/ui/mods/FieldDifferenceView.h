#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class GameIndex;
class QLabel;
struct PathCopies;
class QPlainTextEdit;
class QTableWidget;
struct EditorKind;

// One path's copies side by side: each archive's that holds it, the base game's first, the
// one the game loads marked. A file of an editor's kind shows one row per field whose values
// differ, captioned as the editors caption it; any other file shows its changed lines.
class FieldDifferenceView : public QWidget {
    Q_OBJECT

public:
    // A field's caption as the editors show it in the interface language; the key when none.
    using Captions = std::function<QString(const EditorKind& kind, const QString& key)>;

    explicit FieldDifferenceView(QWidget* parent = nullptr);

    void setCaptions(Captions captions) { captions_ = std::move(captions); }
    // The captions of the editor pages under window, as they read now.
    static Captions captionsOf(QWidget* window);

    // Shows the copies of path (relative to the game) that the index's archives hold, titled
    // with the in-game name of the object it holds where name gives one.
    void showPath(const GameIndex& index, const QString& path, const QString& name = QString());
    // Shows nothing: no path is chosen.
    void clear();

    // The same whatever it shows, so that a splitter holding it stays where it is: the table and
    // the lines scroll inside it.
    QSize sizeHint() const override { return {360, 240}; }
    QSize minimumSizeHint() const override { return {160, 100}; }

private:
    // The rows of the fields and lists that differ, a column per copy, the winner's in bold.
    void fillTable(const PathCopies& compared, const QStringList& headers, int winner);
    // Each later copy's changed lines against the first's.
    static QString changedLines(const PathCopies& compared, const QStringList& headers);

    Captions captions_;
    QLabel* title_ = nullptr;
    QLabel* note_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
};
