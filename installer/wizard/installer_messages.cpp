#include "installer/wizard/installer_messages.h"

#include <QMessageBox>
#include <QWidget>
#include <cstdio>

namespace prv::installer {

QString messageTitle(const QWidget* parent) {
    if (parent && !parent->window()->windowTitle().isEmpty()) return parent->window()->windowTitle();
    return QStringLiteral("Setup");
}

void MessageBoxMessages::show(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, messageTitle(parent), text);
}

void StandardErrorMessages::show(QWidget*, const QString& text) {
    std::fprintf(stderr, "installer: %s\n", text.toLocal8Bit().constData());
}

}  // namespace prv::installer
