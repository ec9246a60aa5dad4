#include "ui/app/PageRegistry.h"

#include "core/editors/Kinds.h"

#include <algorithm>

namespace {

// Filled before main runs, in whatever order the files are set up; a function's static, so
// that it is there whichever page's file comes first.
QList<const RegisteredPage*>& registrations()
{
    static QList<const RegisteredPage*> all;
    return all;
}

} // namespace

RegisteredPage::RegisteredPage(int order, const char* name, const QMetaObject& type, Make make)
    : order_(order), name_(name), type_(&type), make_(make)
{
    registrations() << this;
}

RegisteredPage::RegisteredPage(const RegisteredKind& kind, const char* name, const QMetaObject& type,
                               MakeOfKind make)
    : order_(0), name_(name), type_(&type), kind_(&kind), makeOfKind_(make)
{
    registrations() << this;
}

QWidget* RegisteredPage::make(Workspace& state) const
{
    return kind_ ? makeOfKind_(state, **kind_) : make_(state);
}

const EditorKind* RegisteredPage::kind() const
{
    return kind_ ? &kind_->get() : nullptr;
}

const QList<const RegisteredPage*>& RegisteredPage::all()
{
    // Sorted once the program runs: a kind's key may not be set up yet while the pages
    // register.
    static const QList<const RegisteredPage*> sorted = [] {
        QList<const RegisteredPage*> pages = registrations();
        const auto order = [](const RegisteredPage* page) { return page->kind_ ? page->kind_->order() : page->order_; };
        std::stable_sort(pages.begin(), pages.end(),
                         [&order](const RegisteredPage* a, const RegisteredPage* b) { return order(a) < order(b); });
        return pages;
    }();
    return sorted;
}
