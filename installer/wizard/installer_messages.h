#pragma once
// Where the installer's messages go: message boxes for the user, a recorder in tests.
#include <QString>

class QWidget;

namespace prv::installer {

class InstallerMessages {
public:
    virtual ~InstallerMessages() = default;
    virtual void show(QWidget* parent, const QString& text) = 0;
};

// The wizard's caption, or "Setup" before there is a window.
QString messageTitle(const QWidget* parent);

class MessageBoxMessages : public InstallerMessages {
public:
    void show(QWidget* parent, const QString& text) override;
};

// For runs without a user (page rendering): messages go to standard error.
class StandardErrorMessages : public InstallerMessages {
public:
    void show(QWidget* parent, const QString& text) override;
};

}  // namespace prv::installer
