// The hand-over between a later start and the running instance over real local sockets: every
// file is either taken by the running instance — which opens it only once the later start has
// come to the end — or kept by the later start to open itself: never both, never neither,
// whatever the running instance answers.
#include "SingleInstance.h"

#include "app/HandOver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace pv {
namespace {

using Start = SingleInstance::Start;

constexpr int kPatienceMs = 30000; // generous: two busy cores under the sanitizers

QByteArray Bytes(std::string_view s) { return QByteArray(s.data(), qsizetype(s.size())); }

// Runs work on a thread of its own (a later start waits on its socket) while this thread
// serves the running instance's events, until the work is done and `until` holds.
void RunAside(const std::function<void()> &work, const std::function<bool()> &until)
{
    std::atomic<bool> done = false;
    std::thread aside([&] {
        work();
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!(done && until()) && clock.elapsed() < kPatienceMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    aside.join();
}

struct LaterStart {
    Start start = Start::First;
    QStringList kept; // the files it opens itself
};

LaterStart StartLater(const QString &folder, const QStringList &files, const std::function<bool()> &until)
{
    LaterStart later;
    RunAside(
        [&] {
            SingleInstance instance(folder);
            later.kept = files;
            later.start = instance.Claim(later.kept, "PV20");
        },
        until);
    return later;
}

// A running instance that answers from a script: the nth message gets the nth reply, and the
// message after the last reply ends the connection.
class ScriptedInstance : public QObject {
public:
    ScriptedInstance(const QString &socketPath, std::vector<QByteArray> replies) : replies_(std::move(replies))
    {
        QLocalServer::removeServer(socketPath);
        EXPECT_TRUE(server_.listen(socketPath));
        connect(&server_, &QLocalServer::newConnection, this, [this] {
            QLocalSocket *socket = server_.nextPendingConnection();
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(*socket); });
        });
    }

private:
    void Answer(QLocalSocket &socket)
    {
        const QByteArray bytes = socket.readAll();
        reader_.Append({reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())});
        std::string payload;
        for (HandOverReader::Result r; (r = reader_.Next(payload)) != HandOverReader::Result::NeedMore;) {
            if (r == HandOverReader::Result::Drop || answered_ == replies_.size()) {
                socket.abort();
                return;
            }
            socket.write(replies_[answered_++]);
        }
    }

    QLocalServer server_;
    std::vector<QByteArray> replies_;
    size_t answered_ = 0;
    HandOverReader reader_;
};

class SingleInstanceTest : public ::testing::Test {
protected:
    QString LockPath() const { return folder_.path() + "/pictavella3.lock"; }
    QString SocketPath() const { return folder_.path() + "/pictavella3.socket"; }

    // Becomes the running instance; the files that arrive are kept in arrived_.
    void Run(SingleInstance &running)
    {
        QStringList none;
        ASSERT_EQ(Start::First, running.Claim(none, "PV20"));
        QObject::connect(&running, &SingleInstance::FilesArrived, [this](const QStringList &paths) {
            arrived_ += paths;
            ++arrivals_;
        });
    }

    QTemporaryDir folder_;
    QStringList arrived_;
    int arrivals_ = 0;
};

TEST_F(SingleInstanceTest, EveryFileAMessageCarriesIsHandedOver)
{
    SingleInstance running(folder_.path());
    Run(running);
    const QString here = QDir::currentPath();
    const QString tooLong = "/" + QString(qsizetype(HandOverReader::kMaxMessage), 'a');
    const struct {
        const char *name;
        QStringList files;
        Start start;
        QStringList kept, arrived;
    } cases[] = {
        {"two files", {"one.pe3", "/abs/two.pe3"}, Start::HandedOver, {}, {here + "/one.pe3", "/abs/two.pe3"}},
        {"no files: the window is only raised", {}, Start::HandedOver, {}, {}},
        {"a path too long for a message", {"/abs/one.pe3", tooLong}, Start::Alone, {tooLong}, {"/abs/one.pe3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        arrived_.clear();
        arrivals_ = 0;
        const LaterStart later = StartLater(folder_.path(), c.files, [&] { return arrivals_ == 1; });
        EXPECT_EQ(c.start, later.start);
        EXPECT_EQ(c.kept, later.kept);
        EXPECT_EQ(1, arrivals_);
        EXPECT_EQ(c.arrived, arrived_);
    }
}

TEST_F(SingleInstanceTest, WhateverTheRunningInstanceAnswersNoFileIsLost)
{
    QLockFile held(LockPath());
    ASSERT_TRUE(held.tryLock(0));
    const QByteArray answer = "PV20", acknowledged = Bytes(kHandOverAcknowledgement);
    const struct {
        const char *name;
        std::vector<QByteArray> replies;
        Start start;
    } cases[] = {
        {"nothing answers", {}, Start::Alone},
        {"an instance that takes no files", {"PVVw"}, Start::Alone},
        {"a wrong acknowledgement", {answer, Bytes({"\x02\x00\x00\x00", 4}), acknowledged}, Start::Alone},
        {"the connection ends part-way", {answer, acknowledged}, Start::Alone},
        {"every path acknowledged: the end needs no reply", {answer, acknowledged, acknowledged}, Start::HandedOver},
    };
    const QStringList files = {"/abs/one.pe3", "/abs/two.pe3"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInstance running(SocketPath(), c.replies);
        const LaterStart later = StartLater(folder_.path(), files, [] { return true; });
        EXPECT_EQ(c.start, later.start);
        EXPECT_EQ(c.start == Start::HandedOver ? QStringList() : files, later.kept);
    }
}

TEST_F(SingleInstanceTest, NothingIsOpenedForALaterStartThatStopsBeforeTheEnd)
{
    SingleInstance running(folder_.path());
    Run(running);
    RunAside(
        [&] {
            QLocalSocket socket;
            socket.connectToServer(SocketPath());
            ASSERT_TRUE(socket.waitForConnected(kPatienceMs));
            socket.write(Bytes(FrameMessage(kHandOverQuery) + FrameMessage("/abs/stopped.pe3")));
            while (socket.bytesAvailable() < 8 && socket.waitForReadyRead(kPatienceMs)) {
            }
            EXPECT_EQ("PV20" + Bytes(kHandOverAcknowledgement), socket.readAll()) << "the path was acknowledged";
            socket.abort();
        },
        [] { return true; });
    const LaterStart later = StartLater(folder_.path(), {"/abs/whole.pe3"}, [&] { return arrivals_ == 1; });
    EXPECT_EQ(Start::HandedOver, later.start);
    EXPECT_EQ(QStringList{"/abs/whole.pe3"}, arrived_);
}

} // namespace
} // namespace pv

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the pen window's tests need widgets
    return RUN_ALL_TESTS();
}
