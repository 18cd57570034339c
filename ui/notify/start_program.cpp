#include "ui/notify/start_program.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include "core/text/text_match.h"
#include "widgets/common/desktop_opener.h"

namespace prv {

std::optional<ProgramCommand> parseProgramCommand(std::string_view command) {
    const std::string text = trimBlanks(command);
    if (text.size() <= 1) return std::nullopt;

    // Only a quoted program ends at a quote: in an unquoted one the first
    // blank ends it, even when a quoted argument follows.
    const bool quoted = text.front() == '"';
    std::size_t end = quoted ? text.find('"', 1) : std::string::npos;
    if (end == std::string::npos) end = text.find(' ', 1);
    if (end == std::string::npos) end = text.size();
    const std::size_t begin = quoted ? 1 : 0;

    ProgramCommand parsed;
    parsed.program = text.substr(begin, end - begin);
    if (end < text.size()) parsed.arguments = text.substr(end + 1);
    const std::size_t slash = parsed.program.rfind('/');
    if (slash != std::string::npos) parsed.workingDirectory = parsed.program.substr(0, slash == 0 ? 1 : slash);
    return parsed;
}

namespace {

// A path to an executable file, or a bare name found on the search path.
QString executableFor(const QString& program) {
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

bool hasUrlScheme(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

}  // namespace

void startProgram(std::string_view command) {
    const std::optional<ProgramCommand> parsed = parseProgramCommand(command);
    if (!parsed) return;
    const QString program = QFile::decodeName(QByteArray::fromStdString(parsed->program));

    // Started directly, never through a shell: the argument text is split into
    // arguments and cannot run further commands.
    if (const QString executable = executableFor(program); !executable.isEmpty()) {
        QProcess::startDetached(executable,
                                QProcess::splitCommand(QFile::decodeName(QByteArray::fromStdString(parsed->arguments))),
                                QFile::decodeName(QByteArray::fromStdString(parsed->workingDirectory)));
        return;
    }
    const QUrl target = hasUrlScheme(program) ? QUrl(program)
                                              : QUrl::fromLocalFile(QFileInfo(program).absoluteFilePath());
    QDesktopServices::openUrl(target);
}

void startEmailProgram(std::string_view command, QObject* context, std::function<void()> noProgram) {
    if (parseProgramCommand(command)) {
        startProgram(command);
        return;
    }
    if (context) {
        runDesktopOpener(QStringLiteral("xdg-email"), {}, context, std::move(noProgram));
        return;
    }
    const QString desktopMail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!desktopMail.isEmpty()) QProcess::startDetached(desktopMail, {});
}

}  // namespace prv
