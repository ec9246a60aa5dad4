#pragma once

#include <QObject>
#include <functional>

// The widget tests share one program: each test class registers itself with
// KELDORIAN_WIDGET_TEST(Class) in place of QTEST_MAIN, and the program runs the class named
// on its command line, or every class.
struct WidgetTestRegistration {
    WidgetTestRegistration(const char* name, std::function<QObject*()> make);
};

#define KELDORIAN_WIDGET_TEST(Class) \
    static const WidgetTestRegistration registration##Class(#Class, [] { return new Class; });
