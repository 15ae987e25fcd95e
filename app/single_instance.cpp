#include "app/single_instance.h"

#include "app/main_window.h"
#include "app/memory/snapshot_argument.h"
#include "core/data_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <filesystem>

namespace wenlocke {
namespace {

// A running window answers at once; one busy loading a big folder reads the request later.
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 3000;
// Long enough for another start to connect or listen.
constexpr int kLockMs = 5000;
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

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
    if (!kind || (*kind != InstanceRequest::Kind::Raise && !QDir::isAbsolutePath(path)))
        return std::nullopt;
    return InstanceRequest{*kind, *kind == InstanceRequest::Kind::Raise ? std::string() : path.toStdString()};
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
    case InstanceRequest::Kind::Raise: return;
    case InstanceRequest::Kind::Folder: window.OpenChosenFolder(request.path); return;
    case InstanceRequest::Kind::SnapshotFile: OpenSnapshotFile(window, request.path); return;
    }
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
