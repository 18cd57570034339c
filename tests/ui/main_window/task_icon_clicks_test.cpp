// What the tray's activations mean: an XEmbed tray tells a double click as
// such, a StatusNotifierItem host only as two activations in a row.
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/main_window/task_icon.h"

namespace prv::test {
namespace {

// "t": an activation, "d": Qt's double click, "-": a pause longer than the
// double-click interval.
struct ClickCase {
    const char* name;
    const char* events;
    const char* heard;  // "c" click, "d" double click
};

const ClickCase kCases[] = {
    {"two activations in a row", "tt", "cd"},
    {"an XEmbed double click", "td", "cd"},
    {"a third activation begins anew", "ttt", "cdc"},
    {"after an XEmbed double click too", "tdt", "cdc"},
    {"two activations apart", "t-t", "cc"},
};

class TaskIconClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(TaskIconClicks, Mean) {
    TaskIcon icon;
    std::string heard;
    QObject::connect(&icon, &TaskIcon::click, [&] { heard += 'c'; });
    QObject::connect(&icon, &TaskIcon::doubleClick, [&] { heard += 'd'; });
    for (const char* e = GetParam().events; *e; ++e) {
        switch (*e) {
            case 't': emit icon.trayIcon().activated(QSystemTrayIcon::Trigger); break;
            case 'd': emit icon.trayIcon().activated(QSystemTrayIcon::DoubleClick); break;
            default: QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        }
    }
    EXPECT_EQ(heard, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(Activations, TaskIconClicks, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
}  // namespace prv::test
