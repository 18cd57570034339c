#pragma once
// A shown headers view over a fake host, with real mouse clicks on its
// lines and the delete question answered by the test.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/ui/headers/fake_headers_host.h"
#include "ui/headers/headers_view.h"

namespace prv::test {

class HeadersViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<HeadersView>(host);
        view->setAsker([this](const QString& question, const QString& caption) {
            questions.push_back({question, caption});
            if (whileAsking) whileAsking();
            return answerYes;
        });
        view->resize(500, 400);
    }
    void TearDown() override { view->lineMenu().hide(); }

    void show() {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    int addLine(const std::string& text, int code) {
        host.headerLines.post(text, code);
        view->refreshLine(-1);
        return host.headerLines.lastIndex();
    }
    // A message's store entry and its sender line; returns the line.
    int addMessage(int m, int k, const std::string& tag, const std::string& from = "a@b.example") {
        host.store.append(m, tag, "From: " + from);
        return addLine("From:\t " + from, messageCode(m, k));
    }

    QPoint centreOf(int line) const { return view->visualRect(view->model()->index(line, 0)).center(); }

    // A right click on the line; true when the menu opened.
    bool rightClick(int line) {
        view->lineMenu().hide();
        view->scrollTo(view->model()->index(line, 0));
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, centreOf(line));
        const bool shown = view->lineMenu().isVisible();
        view->lineMenu().hide();
        return shown;
    }
    void doubleClick(int line) {
        view->scrollTo(view->model()->index(line, 0));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centreOf(line));
    }
    QAction& action(const char* name) {
        auto* found = view->lineMenu().findChild<QAction*>(QLatin1String(name));
        if (found == nullptr) ADD_FAILURE() << "no menu item " << name;
        return *found;
    }
    // Right-clicks the line and chooses the item, as from the open menu.
    void choose(int line, const char* item) {
        ASSERT_TRUE(rightClick(line)) << "no menu on line " << line;
        ASSERT_TRUE(action(item).isEnabled()) << item << " is disabled";
        action(item).trigger();
    }

    struct Question {
        QString text;
        QString caption;
    };
    FakeHeadersHost host;
    std::unique_ptr<HeadersView> view;
    bool answerYes = true;
    // What happens while the question is open (its event loop runs the tick).
    std::function<void()> whileAsking;
    std::vector<Question> questions;
};

}  // namespace prv::test
