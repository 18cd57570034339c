#pragma once
// The row of buttons at the foot of the main window. The panel keeps the
// width it is given; each button gets the width of its caption and the
// rest is shared out, again whenever a caption changes (a language switch,
// the "Update" captions).
#include <QWidget>

namespace prv {

class ButtonPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 4;

    explicit ButtonPanel(QWidget* parent = nullptr);

    // Lays the buttons out now (they are also laid out on every change).
    void arrange();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

}  // namespace prv
