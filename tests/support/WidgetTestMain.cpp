/*
 * Runs the registered widget test classes under Qt Test. Static registrations fill one map before
 * main starts; main then runs the class named first on the command line, or the whole map in name
 * order.
 */
#include "core/session/Settings.h"
#include "support/OwnHome.h"
#include "support/WidgetTests.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

std::map<std::string, std::function<QObject*()>>& registry()
{
    // Built on first use, so a registration finds the map ready in whatever order the files'
    // statics are set up.
    static std::map<std::string, std::function<QObject*()>> classes;
    return classes;
}

int run(const std::function<QObject*()>& make, int argc, char** argv)
{
    const std::unique_ptr<QObject> test(make());
    return QTest::qExec(test.get(), argc, argv);
}

} // namespace

WidgetTestRegistration::WidgetTestRegistration(const char* name, std::function<QObject*()> make)
{
    registry().emplace(name, std::move(make));
}

// usage: widget_tests [CLASS [QTEST OPTIONS...]]
int main(int argc, char** argv)
{
    const OwnHome home;
    settings::keepInFiles();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (argc > 1 && argv[1][0] != '-') {
        const auto found = registry().find(argv[1]);
        if (found == registry().end()) {
            std::fprintf(stderr, "no widget test class %s\n", argv[1]);
            return 2;
        }
        // The program name takes the class name's place: "widget_tests A -v2" reaches Qt Test as
        // "widget_tests -v2".
        argv[1] = argv[0];
        return run(found->second, argc - 1, argv + 1);
    }
    int failed = 0;
    for (const auto& [name, make] : registry())
        failed += run(make, argc, argv);
    return failed;
}
