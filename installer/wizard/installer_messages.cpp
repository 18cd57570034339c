#include "installer/wizard/installer_messages.h"

#include <QMessageBox>
#include <cstdio>

namespace prv::installer {

void MessageBoxMessages::show(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QString(), text);
}

void StandardErrorMessages::show(QWidget*, const QString& text) {
    std::fprintf(stderr, "installer: %s\n", text.toLocal8Bit().constData());
}

}  // namespace prv::installer
