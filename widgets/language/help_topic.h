#pragma once
// The desktop's opener hands a local file to the browser as a path, which
// has no room for the topic's "#context-n": a small page of ours, with no
// fragment in its own address, sends the browser on to the topic.
#include <QString>
#include <QUrl>

namespace prv {

// Writes the page for the topic into `pageDir` and returns its address; the
// help file's address with the topic when the page cannot be written.
QUrl helpTopicUrl(const QString& helpFile, int context, const QString& pageDir);

}  // namespace prv
