// Every page of the dialog has its controls laid out inside the window;
// prvln32-render writes the pictures to look at.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <QWidget>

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
