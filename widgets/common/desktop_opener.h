#pragma once
// The desktop's openers (xdg-open for a file or address, xdg-email for the
// mail program) tell that they found nothing to open with only by their exit
// status, which a detached start never sees. Run here, the status is read:
// an opener that ends with an error within kAnswerMs found no program; one
// that runs longer has started a program and waits for it, and that
// program's own end says nothing about the opening.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace prv {

inline constexpr int kOpenerAnswerMs = 10000;

// Runs the opener (a name on the search path) with the arguments. `failed`
// runs on this thread, once, when it is not installed or reports an error
// in time; nothing runs once `context` is gone. Ending the program never
// ends what the opener started.
void runDesktopOpener(const QString& opener, const QStringList& arguments, QObject* context,
                      std::function<void()> failed);

}  // namespace prv
