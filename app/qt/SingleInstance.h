// The single running instance: the first normal start holds a per-user lock file and listens
// on a local socket beside it; a later normal start asks the query, hands every file over as
// an absolute path in its own bounded, length-prefixed message, and ends. When no instance
// answers, the later start runs on its own. Unattended runs take no part.
//
// A later start sends the query, answered with 4 bytes ("PV20"), then one path per message,
// each acknowledged, then the end, at which the running instance opens them
// (app/HandOver.h has the messages). A peer that breaks the rules, or stalls, is dropped, and
// what it sent is not opened: a later start whose hand-over fails opens its files itself.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>

namespace pv {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 2000;

    // The lock and socket live in folder (the user's runtime folder by default).
    explicit SingleInstance(const QString &folder = {});
    ~SingleInstance() override;

    enum class Start { First, HandedOver, Alone };
    // Becomes the running instance, or hands the files to the one that runs. files keeps
    // those this start must open itself: none after HandedOver; after Alone, every file the
    // running instance did not take (a path too long for a message, or all of them when the
    // hand-over failed or nothing answered).
    Start Claim(QStringList &files, const char *answer);

Q_SIGNALS:
    // A later start's files (none when it named none: the window is only raised).
    void FilesArrived(const QStringList &absolutePaths);

private:
    // True when the running instance took every file a message can carry; files keeps the
    // others. False, with files untouched, when it took none.
    bool HandOver(QStringList &files);
    void Serve();

    QString lockPath_, socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    QByteArray answer_;
};

} // namespace pv
