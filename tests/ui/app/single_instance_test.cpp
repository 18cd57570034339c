// One checker per settings directory: a second claim finds the first and
// reaches it over the local socket; a lock left by a dead process is taken
// over; a directory that cannot hold the lock runs unguarded.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLockFile>
#include <QSignalSpy>
#include <QString>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_dir.h"
#include "ui/app/single_instance.h"

namespace prv::test {
namespace {

QString dirOf(const TempDir& dir) {
    return QString::fromStdString(dir.path().string());
}

TEST(SingleInstance, SecondClaimOnTheSameDirectoryReachesTheFirst) {
    // The program's name differs from its file's: the holder is still seen alive.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Parvolant 32"));
    TempDir dir("prv-instance");
    SingleInstance first(dirOf(dir));
    ASSERT_EQ(first.claim(), SingleInstance::Claim::First);
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    SingleInstance second(dirOf(dir));
    EXPECT_EQ(second.claim(), SingleInstance::Claim::Running);
    EXPECT_EQ(second.serverName(), first.serverName());
    ASSERT_TRUE(second.askRunningToShow());
    EXPECT_TRUE(shown.wait(5000));
    EXPECT_EQ(shown.count(), 1);
    QCoreApplication::setApplicationName(name);
}

TEST(SingleInstance, OtherDirectoriesRunSideBySide) {
    TempDir a("prv-instance"), b("prv-instance");
    SingleInstance first(dirOf(a)), second(dirOf(b));
    EXPECT_EQ(first.claim(), SingleInstance::Claim::First);
    EXPECT_EQ(second.claim(), SingleInstance::Claim::First);
    EXPECT_NE(first.serverName(), second.serverName());
}

TEST(SingleInstance, LockOfAKilledProcessDoesNotBlock) {
    TempDir dir("prv-instance");
    const QString lockPath = dirOf(dir) + QLatin1Char('/') + QLatin1String(SingleInstance::kLockFileName);
    const pid_t pid = ::fork();
    if (pid == 0) {
        QLockFile lock(lockPath);
        // Ends without unlocking, as a killed process does.
        ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(std::filesystem::exists(lockPath.toStdString()));

    SingleInstance start(dirOf(dir));
    EXPECT_EQ(start.claim(), SingleInstance::Claim::First);
}

TEST(SingleInstance, NobodyToAskWhenTheHolderDoesNotListen) {
    TempDir dir("prv-instance");
    QLockFile held(dirOf(dir) + QLatin1Char('/') + QLatin1String(SingleInstance::kLockFileName));
    ASSERT_TRUE(held.tryLock(0));
    SingleInstance second(dirOf(dir));
    EXPECT_EQ(second.claim(), SingleInstance::Claim::Running);
    EXPECT_FALSE(second.askRunningToShow(300));
}

TEST(SingleInstance, DirectoryWithoutRoomForTheLockRunsUnguarded) {
    TempDir dir("prv-instance");
    SingleInstance start(dirOf(dir) + QStringLiteral("/missing"));
    EXPECT_EQ(start.claim(), SingleInstance::Claim::Unguarded);
}

}  // namespace
}  // namespace prv::test
