#pragma once

#include "core/editors/EditedFile.h"
#include "core/editors/Towns.h"

#include <QMap>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

struct Workspace;

// A selection a kind's list needs besides the work mode, such as the creature town.
struct ListOption {
    QString name;                      // "town", given on the command line as --town
    QStringList (*values)() = nullptr; // the folder names it takes
};

// Where an entry names its in-game name and description: the tags of the lines that refer to
// their text files, looked for among the entry's own lines (a central table's record), inside
// the element within when it is given, or in the file that the line through refers to.
struct TextTags {
    QByteArray through;             // "Visual": the references are in the file it names
    QByteArray within;              // "Editable": only inside that element
    QByteArray name;                // "NameFileRef"
    QList<QByteArray> description;  // the first of these tags the lines hold
};

// One kind of game file the editor edits: how its list is found and how an entry of it is
// opened. Pages, the command line and the tests all go through this registry. A kind's field
// table and option values are built when first asked for: a run that edits one kind builds
// only its table.
struct EditorKind {
    QString name;       // "creature"
    QString nameForm;   // how an entry is named: "TOWN/FILE"
    QString example;    // "Haven/Renegates/Champion.xdb"
    const FieldTable& (*fields)() = nullptr;
    QStringList actions;          // keys that are edits of their own, such as add-spell
    // Throws UsageError when a value is not one that an action of the kind takes in any file
    // (an entry no table knows, a value not in the action's form); what one file allows
    // besides (a spell the creature knows already) is the act's own to refuse. Null for a kind
    // without actions. The act checks by it, and so does whatever must know what an edit takes.
    void (*checkAction)(const QString& action, const QString& value) = nullptr;
    QList<ListOption> listOptions;
    // Where an entry's name and description are; none for a kind whose files have none.
    std::optional<TextTags> texts;
    // Entries share one file (the records of a central table): a batch opens it once and
    // focuses each entry in turn, so their edits add up.
    bool sharedFile = false;
    // The entries the kind's list shows for a choice of every list option.
    std::function<QStringList(const Workspace&, const QMap<QString, QString>& options)> list;
    // Why the list shows nothing in state where it does (a central table in editor mode
    // without the work folder's table), or nothing; kinds whose empty list says enough lack it.
    std::function<QString(const Workspace&)> emptyListNote;
    // Loads an entry named as nameForm says into an editor of the kind: pages keep one editor
    // and load each chosen entry into it. Throws UsageError for a name not in that form.
    std::function<void(EditedFile& editor, const Workspace&, const QString& entry)> load;
    // A new editor of the kind with an entry loaded, as load loads it.
    std::function<std::unique_ptr<EditedFile>(const Workspace&, const QString& entry)> open;
};

// Makes a kind known to the pages, the command line and the tests. Each kind's file defines
// one (kinds::creature in CreatureEditor.cpp), with the key that orders the kinds' lists and
// pages; the kind itself is made when first asked for, once the program runs.
class RegisteredKind {
public:
    RegisteredKind(int order, EditorKind (*make)());
    RegisteredKind(const RegisteredKind&) = delete;
    RegisteredKind& operator=(const RegisteredKind&) = delete;

    int order() const { return order_; }
    const EditorKind& get() const;
    const EditorKind& operator*() const { return get(); }
    const EditorKind* operator->() const { return &get(); }

private:
    friend const QList<EditorKind>& editorKinds();
    int order_;
    EditorKind (*make_)();
};

// Every kind registered, in the order of their keys.
const QList<EditorKind>& editorKinds();
// Throws UsageError listing the kinds.
const EditorKind& editorKind(const QString& name);
// The entries a kind's page lists when it opens: its list on the first value of each list
// option. A central table's records are read once its page shows, so start-up lists none of
// them. Throws KeldorianError naming a folder the database lacks.
QStringList startList(const EditorKind& kind, const Workspace& state);

namespace entries {
// Splits "FOLDER/FILE" into the folder part and the file name; throws UsageError saying how
// such an entry is named (form, example) when it is not one.
QPair<QString, QString> split(const QString& entry, const EditorKind& kind);
// The file name as it stands alone; throws UsageError when it holds a folder.
QString plain(const QString& entry, const EditorKind& kind);
// Where an entry named TOWN/PATH lies: the row of the longest town folder it begins with (so
// "Haven/Renegates/Champion.xdb" is a renegate's) and the file's path inside that folder
// ("3rd/CombatMage.xdb"). Throws UsageError for an unknown town, or saying how such an entry is
// named when the path is none of plain folder and file names.
struct InTown {
    int row = 0;
    QString path;
};
InTown inTown(const QString& entry, const EditorKind& kind, towns::Kind townKind);
// The "*.xdb" files of a list folder (relative to the game) in the state's work mode; a folder
// the editor-mode work folder does not have yet lists nothing.
QStringList listed(const Workspace& state, const QString& folder);
// The files a town row of townKind lists: those of its folder (folderOfRow) and of every folder
// under it, as paths relative to it (see Database::listTree), less those under the folders of
// other rows inside it. A folder of the second expansion the game lacks lists nothing.
QStringList listedTown(const Workspace& state, towns::Kind townKind, int row, const QString& folderOfRow);
// A file (relative to the game) as the state's work mode reads it: from the game's files in
// creator mode, from the work folder in editor mode.
LineDocument document(const Workspace& state, const QString& relative);

// The open of a kind whose editor is Editor: a new one, loaded by the kind's load.
template <typename Editor>
auto opening(const EditorKind& kind)
{
    return [load = kind.load](const Workspace& state, const QString& entry) -> std::unique_ptr<EditedFile> {
        auto editor = std::make_unique<Editor>();
        load(*editor, state, entry);
        return editor;
    };
}
} // namespace entries
