#include "widgets/language/help_topic.h"

#include <QDir>
#include <QSaveFile>

namespace prv {

QUrl helpTopicUrl(const QString& helpFile, int context, const QString& pageDir) {
    QUrl topic = QUrl::fromLocalFile(helpFile);
    topic.setFragment(QStringLiteral("context-%1").arg(context));
    const QString target = topic.toString(QUrl::FullyEncoded).toHtmlEscaped();
    const QString page = QStringLiteral(
                             "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                             "<meta http-equiv=\"refresh\" content=\"0; url=%1\"><title>Help</title></head>\n"
                             "<body><a href=\"%1\">Help</a></body></html>\n")
                             .arg(target);
    // One page per topic: a browser still reading the last one is not sent elsewhere.
    const QString path = QDir(pageDir).filePath(QStringLiteral("prvln32-help-%1.html").arg(context));
    QSaveFile file(path);
    if (pageDir.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0 || !file.commit())
        return topic;
    return QUrl::fromLocalFile(path);
}

}  // namespace prv
