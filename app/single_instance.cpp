#include "app/single_instance.h"

#include "app/main_window.h"
#include "app/memory/snapshot_argument.h"
#include "app/screenshot.h"
#include "app/view/snapshot_view.h"
#include "core/data_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <cstdio>
#include <filesystem>
#include <limits>

namespace wenlocke {
namespace {

// A running window answers at once; one busy loading a big folder reads the request later.
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 3000;
// Long enough for another start to connect or listen.
constexpr int kLockMs = 5000;
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
// As many as --select takes: group, notebook, snapshot.
constexpr qsizetype kMaxSelectRows = 3;

const char* KindName(InstanceRequest::Kind kind)
{
    switch (kind) {
    case InstanceRequest::Kind::Raise: return "raise";
    case InstanceRequest::Kind::Folder: return "folder";
    case InstanceRequest::Kind::SnapshotFile: return "file";
    }
    return "raise";
}

std::optional<InstanceRequest::Kind> KindNamed(const QString& name)
{
    for (const auto kind : {InstanceRequest::Kind::Raise, InstanceRequest::Kind::Folder, InstanceRequest::Kind::SnapshotFile})
        if (name == QLatin1String(KindName(kind)))
            return kind;
    return std::nullopt;
}

QJsonArray RowsArray(const std::vector<int>& rows)
{
    QJsonArray array;
    for (const int row : rows)
        array.append(row);
    return array;
}

// The rows of a request's "select" (none when it has no "select"); nothing when it holds anything
// but up to three row numbers.
std::optional<std::vector<int>> RowsOf(const QJsonValue& value)
{
    if (value.isUndefined())
        return std::vector<int>();
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() > kMaxSelectRows)
        return std::nullopt;
    std::vector<int> rows;
    for (const QJsonValue& row : array) {
        const double number = row.toDouble(-1);
        if (!row.isDouble() || number < 0 || number > std::numeric_limits<int>::max() || number != double(int(number)))
            return std::nullopt;
        rows.push_back(int(number));
    }
    return rows;
}

// The snapshot file's data folder opened (unless it is open already), then the file's rows.
void OpenSnapshotFile(MainWindow& window, const std::string& file)
{
    const std::optional<std::string> folder = DataFolderOfSnapshot(file);
    if (!folder) {
        window.Messages().ShowError(QString::fromStdString(SnapshotOutsideDataFolderText(file)));
        return;
    }
    if (DataDirForFolder(*folder) != window.DataFolder())
        window.OpenChosenFolder(*folder);
    ChooseSnapshotArgument(window, file);
}

} // namespace

InstanceRequest RequestForArgument(const std::string& argument, const std::string& currentFolder,
                                   const std::string& programFolder)
{
    if (argument.empty())
        return {};
    const std::filesystem::path file = std::filesystem::path(currentFolder) / argument;
    if (IsFileArgument(file.string())) {
        std::error_code error;
        return {InstanceRequest::Kind::SnapshotFile, std::filesystem::absolute(file, error).lexically_normal().string()};
    }
    return {InstanceRequest::Kind::Folder, ResolveDataDir(argument, currentFolder, programFolder)};
}

QByteArray EncodeRequest(const InstanceRequest& request)
{
    QJsonObject object;
    object.insert(QStringLiteral("kind"), QLatin1String(KindName(request.kind)));
    object.insert(QStringLiteral("path"), QString::fromStdString(request.path));
    if (!request.selectRows.empty())
        object.insert(QStringLiteral("select"), RowsArray(request.selectRows));
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<InstanceRequest> DecodeRequest(const QByteArray& line)
{
    const QJsonDocument document = QJsonDocument::fromJson(line.trimmed());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const std::optional<InstanceRequest::Kind> kind = KindNamed(object.value(QStringLiteral("kind")).toString());
    const QString path = object.value(QStringLiteral("path")).toString();
    std::optional<std::vector<int>> rows = RowsOf(object.value(QStringLiteral("select")));
    if (!kind || !rows || (*kind != InstanceRequest::Kind::Raise && !QDir::isAbsolutePath(path)))
        return std::nullopt;
    return InstanceRequest{*kind, *kind == InstanceRequest::Kind::Raise ? std::string() : path.toStdString(), std::move(*rows)};
}

QString InstanceSocketPath(const QString& memoryPath)
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = QDir::tempPath();
    const QByteArray hash = QCryptographicHash::hash(QDir::cleanPath(memoryPath).toUtf8(), QCryptographicHash::Sha256);
    return folder + QStringLiteral("/wenlocke-") + QString::fromLatin1(hash.toHex().left(16));
}

void ApplyInstanceRequest(MainWindow& window, const InstanceRequest& request)
{
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.raise();
    window.activateWindow();
    switch (request.kind) {
    case InstanceRequest::Kind::Raise: break;
    case InstanceRequest::Kind::Folder: window.OpenChosenFolder(request.path); break;
    case InstanceRequest::Kind::SnapshotFile: OpenSnapshotFile(window, request.path); break;
    }
    if (request.selectRows.empty())
        return;
    // Said as the first start says it; the rows that exist stay chosen.
    const std::string error = SelectRows(window, request.selectRows);
    if (!error.empty())
        std::fprintf(stderr, "wenlocke: --select: %s\n", error.c_str());
    window.Parts().snapshotView->Widget()->setFocus(Qt::OtherFocusReason);
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::Accept);
}

// Listening with access for the user alone puts the new socket in place of any old one, so the
// old one is asked first. One nobody answers on is what a window that died leaves behind.
bool InstanceServer::Listen(const QString& socketPath)
{
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    if (probe.waitForConnected(kConnectMs))
        return false;
    QLocalServer::removeServer(socketPath);
    return m_server->listen(socketPath);
}

void InstanceServer::SetReceiver(std::function<void(const InstanceRequest&)> receiver)
{
    m_receiver = std::move(receiver);
    std::vector<InstanceRequest> waiting;
    waiting.swap(m_waiting);
    for (const InstanceRequest& request : waiting)
        m_receiver(request);
}

void InstanceServer::Accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        Read(socket);
    }
}

void InstanceServer::Read(QLocalSocket* socket)
{
    if (!socket->canReadLine())
        return;
    const std::optional<InstanceRequest> request = DecodeRequest(socket->readLine());
    socket->write(kAnswer);
    socket->flush();
    socket->disconnectFromServer();
    if (request)
        Deliver(*request);
}

void InstanceServer::Deliver(const InstanceRequest& request)
{
    if (!m_receiver) {
        m_waiting.push_back(request);
        return;
    }
    m_receiver(request);
}

bool HandOverOrListen(InstanceServer& server, const QString& socketPath, const InstanceRequest& request)
{
    // Without the lock (a folder it cannot be made in) this start goes on: two windows are
    // better than none.
    QLockFile lock(socketPath + QStringLiteral(".lock"));
    lock.tryLock(kLockMs);
    if (HandToRunningInstance(socketPath, request))
        return true;
    server.Listen(socketPath);
    return false;
}

bool HandToRunningInstance(const QString& socketPath, const InstanceRequest& request)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    socket.write(EncodeRequest(request));
    if (!socket.waitForBytesWritten(kConnectMs))
        return false;
    // The answer only says the request was read; a window too busy to answer still reads it.
    socket.waitForReadyRead(kAnswerMs);
    return true;
}

} // namespace wenlocke
