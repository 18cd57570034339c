// Every page of the dialog has its controls laid out inside the window;
// prvln32-render writes the pictures to look at.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <QWidget>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/properties/settings_pages.h"

#include "tests/config/properties/properties_host.h"

namespace prv::test {
namespace {

// No visible control of a page reaches outside the page or sits on top of
// a sibling.
TEST(PropertiesLayout, ControlsFitTheirPagesWithoutOverlapping) {
    RecordingHost host;
    OpenDialog d(host);
    d.dialog->showDialog();
    auto* tabs = d.find<QTabWidget>("PageControl1");
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QWidget* shown = tabs->widget(page);
        const QList<QWidget*> controls = shown->findChildren<QWidget*>();
        for (QWidget* control : controls) {
            if (!control->isVisibleTo(shown) || control->isWindow()) continue;
            const QRect inPage(control->mapTo(shown, QPoint(0, 0)), control->size());
            EXPECT_TRUE(shown->rect().contains(inPage))
                << tabs->tabText(page).toStdString() << ": " << control->objectName().toStdString();
        }
        for (QWidget* a : controls) {
            if (a->objectName().isEmpty() || !a->isVisibleTo(shown) || a->parentWidget() == nullptr) continue;
            for (QWidget* b : controls) {
                if (b == a || b->parentWidget() != a->parentWidget() || b->objectName().isEmpty() ||
                    !b->isVisibleTo(shown)) {
                    continue;
                }
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << tabs->tabText(page).toStdString() << ": " << a->objectName().toStdString() << " and "
                    << b->objectName().toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace prv::test

namespace prv::test {
namespace {

// Help opens the shipped help file at these topics: each must be there.
TEST(PropertiesHelp, EveryContextHasItsTopicInTheHelpFile) {
    std::ifstream in(std::string(PRV_SOURCE_DIR) + "/help/prv32eng.html");
    const std::string help((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(help.empty());
    std::vector<int> contexts = {1, kPropertiesHelpContext};  // the tray menu's Help, the dialog
    for (int page = 0; page < 10; ++page) contexts.push_back(pageHelpContext(page));
    for (int context : contexts) {
        EXPECT_NE(help.find("id=\"context-" + std::to_string(context) + "\""), std::string::npos) << context;
    }
}

}  // namespace
}  // namespace prv::test
