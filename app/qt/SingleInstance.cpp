// The single instance's lock, its server and a later start's hand-over.
#include "SingleInstance.h"

#include "app/HandOver.h"
#include "platform/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

namespace pv {
namespace {

// Writes a message and waits until the system holds all of it.
bool Send(QLocalSocket &socket, std::string_view payload)
{
    const std::string message = FrameMessage(payload);
    if (socket.write(message.data(), qint64(message.size())) != qint64(message.size()))
        return false;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(SingleInstance::kTimeoutMs))
            return false;
    return true;
}

// Reads exactly n bytes, waiting at most the timeout for each piece.
bool ReadExactly(QLocalSocket &socket, QByteArray &out, qint64 n)
{
    out.clear();
    while (out.size() < n) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(SingleInstance::kTimeoutMs))
            return false;
        out += socket.read(n - out.size());
    }
    return true;
}

// Sends a message and reads the 4-byte answer, which must be `expected`.
bool Ask(QLocalSocket &socket, std::string_view message, std::string_view expected)
{
    QByteArray reply;
    return Send(socket, message) && ReadExactly(socket, reply, 4) &&
           std::string_view(reply.constData(), size_t(reply.size())) == expected;
}

// A connection to the server: its bytes go through the reader, each message is answered, and
// the acknowledged paths are opened when the end arrives — never before, so that a later start
// that gives up and opens its files itself does not have them opened here as well.
class Peer : public QObject {
public:
    Peer(QLocalSocket *socket, QByteArray answer, SingleInstance &owner)
        : QObject(socket), socket_(socket), answer_(std::move(answer)), owner_(owner)
    {
        connect(socket, &QLocalSocket::readyRead, this, [this] { Read(); });
        connect(socket, &QLocalSocket::disconnected, this, [this] {
            if (!held_.isEmpty())
                LogText("single instance: a later start stopped before the end; it keeps its " +
                        std::to_string(held_.size()) + " file(s)\n");
            socket_->deleteLater();
        });
        idle_.setSingleShot(true);
        connect(&idle_, &QTimer::timeout, socket, &QLocalSocket::abort);
        idle_.start(SingleInstance::kTimeoutMs * 2);
    }

private:
    void Read()
    {
        const QByteArray bytes = socket_->readAll();
        reader_.Append({reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())});
        std::string payload;
        for (;;) {
            switch (reader_.Next(payload)) {
            case HandOverReader::Result::NeedMore:
                idle_.start(SingleInstance::kTimeoutMs * 2);
                return;
            case HandOverReader::Result::Query:
                socket_->write(answer_);
                break;
            case HandOverReader::Result::Path:
                held_ << QString::fromStdString(payload);
                socket_->write(kHandOverAcknowledgement.data(), qint64(kHandOverAcknowledgement.size()));
                break;
            case HandOverReader::Result::End:
                for (const QString &path : held_)
                    LogText("single instance: handed over: " + path.toStdString() + "\n");
                Q_EMIT owner_.FilesArrived(std::exchange(held_, {}));
                break;
            case HandOverReader::Result::Drop:
                LogText("single instance: a later start was dropped: " + payload + "\n");
                socket_->abort();
                return;
            }
        }
    }

    QLocalSocket *socket_;
    QByteArray answer_;
    SingleInstance &owner_;
    HandOverReader reader_;
    QStringList held_;
    QTimer idle_;
};

} // namespace

SingleInstance::SingleInstance(const QString &folder)
{
    QString base = folder;
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    QDir().mkpath(base);
    lockPath_ = base + QStringLiteral("/pictavella3.lock");
    socketPath_ = base + QStringLiteral("/pictavella3.socket");
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Start SingleInstance::Claim(QStringList &files, const char *answer)
{
    answer_ = QByteArray(answer, 4);
    lock_ = std::make_unique<QLockFile>(lockPath_);
    lock_->setStaleLockTime(0); // held for the instance's whole life; a dead holder's lock is cleared
    if (lock_->tryLock(0)) {
        Serve();
        return Start::First;
    }
    lock_.reset();
    if (!HandOver(files))
        return Start::Alone;
    return files.isEmpty() ? Start::HandedOver : Start::Alone;
}

void SingleInstance::Serve()
{
    QLocalServer::removeServer(socketPath_); // left by an instance that did not end cleanly
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketPath_)) {
        LogText("single instance: cannot listen: " + server_.errorString().toStdString() + "\n");
        return;
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_.nextPendingConnection())
            new Peer(socket, answer_, *this);
    });
}

bool SingleInstance::HandOver(QStringList &files)
{
    QStringList kept; // too long for a message: this start opens them itself
    std::vector<QByteArray> paths;
    for (const QString &file : files) {
        QByteArray path = QFileInfo(file).absoluteFilePath().toUtf8();
        if (size_t(path.size()) > HandOverReader::kMaxMessage)
            kept << file;
        else
            paths.push_back(std::move(path));
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    bool taken = socket.waitForConnected(kTimeoutMs) && Ask(socket, kHandOverQuery, "PV20");
    for (const QByteArray &path : paths)
        taken = taken && Ask(socket, {path.constData(), size_t(path.size())}, kHandOverAcknowledgement);
    if (!taken || !Send(socket, kHandOverEnd)) {
        socket.abort(); // without the end, nothing sent is opened there
        return false;
    }
    socket.disconnectFromServer();
    files = kept;
    return true;
}

} // namespace pv
