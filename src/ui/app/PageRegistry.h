#pragma once

#include <QList>
#include <QMetaObject>

struct Workspace;
struct EditorKind;
class RegisteredKind;
class QWidget;

// Makes a page known to the main window: each page's file defines one. A page of a kind is
// handed the kind and takes its tab in the kinds' order; the other pages name their own key,
// after the kinds'. The window makes a page when its tab is first shown.
class RegisteredPage {
public:
    using Make = QWidget* (*)(Workspace& state);
    using MakeOfKind = QWidget* (*)(Workspace& state, const EditorKind& kind);

    RegisteredPage(int order, const char* name, const QMetaObject& type, Make make);
    RegisteredPage(const RegisteredKind& kind, const char* name, const QMetaObject& type, MakeOfKind make);
    RegisteredPage(const RegisteredPage&) = delete;
    RegisteredPage& operator=(const RegisteredPage&) = delete;

    // The page's object name, which its tab's caption goes by ("TabSheet2").
    const char* name() const { return name_; }
    // The page's class, for a lookup by type.
    const QMetaObject& type() const { return *type_; }
    QWidget* make(Workspace& state) const;
    // The kind the page edits, or null for a page of no kind.
    const EditorKind* kind() const;

    // Every page registered, in the order of their keys.
    static const QList<const RegisteredPage*>& all();

private:
    int order_;
    const char* name_;
    const QMetaObject* type_;
    Make make_ = nullptr;
    const RegisteredKind* kind_ = nullptr;
    MakeOfKind makeOfKind_ = nullptr;
};
