// One window per memory file: a second start by the same user hands its argument (a data folder,
// a snapshot file, or nothing) and the rows it was told to choose to the window already running
// and ends, so that two windows never overwrite each other's memory. A start with --new-window
// neither hands over nor listens; it keeps its hands off the memory file instead. The running window listens on a local socket named after its
// memory file, in $XDG_RUNTIME_DIR (the temporary folder without it); programs started with
// another configuration folder, as tests start them, are separate instances. A socket left by a
// window that died is removed by the next start.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace wenlocke {

class MainWindow;

// What a second start asks of the running window.
struct InstanceRequest {
    enum class Kind { Raise, Folder, SnapshotFile };
    Kind kind = Kind::Raise;
    // Absolute: the data folder (ending in '/') or the snapshot file, in UTF-8.
    std::string path;
    // --select's rows (group, notebook, snapshot), chosen after the folder or file is open.
    std::vector<int> selectRows{};

    bool operator==(const InstanceRequest&) const = default;
};

// The request for the command line's ARGUMENT, made absolute against CURRENTFOLDER and
// PROGRAMFOLDER (both ending in '/') as the window itself would resolve it.
InstanceRequest RequestForArgument(const std::string& argument, const std::string& currentFolder,
                                   const std::string& programFolder);
// One line of JSON, and back; nothing for a line that is not a request.
QByteArray EncodeRequest(const InstanceRequest& request);
std::optional<InstanceRequest> DecodeRequest(const QByteArray& line);

// The socket's full path for the memory file at MEMORYPATH.
QString InstanceSocketPath(const QString& memoryPath);

// Does for WINDOW what REQUEST asks: brings it to the front and opens the folder, or the
// snapshot file's data folder with the file's rows chosen; then chooses the rows asked for, if
// any, and gives the view the keyboard focus.
void ApplyInstanceRequest(MainWindow& window, const InstanceRequest& request);

// The first start's side: listens for the starts after it.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);

    // Listens at SOCKETPATH unless a window already does; false when one does (or the socket
    // cannot be made, which leaves this start on its own).
    bool Listen(const QString& socketPath);
    // Receives each request; requests that came before it are handed over at once.
    void SetReceiver(std::function<void(const InstanceRequest&)> receiver);

private:
    void Accept();
    void Read(QLocalSocket* socket);
    void Deliver(const InstanceRequest& request);

    QLocalServer* m_server = nullptr;
    std::function<void(const InstanceRequest&)> m_receiver;
    std::vector<InstanceRequest> m_waiting;
};

// Hands REQUEST to the window running at SOCKETPATH, or else makes SERVER listen there for the
// starts after this one; true when handed over. A lock beside the socket keeps two starts at the
// same moment from both becoming the first.
bool HandOverOrListen(InstanceServer& server, const QString& socketPath, const InstanceRequest& request);

// The second start's side: hands REQUEST to the window listening at SOCKETPATH; true when that
// window took it.
bool HandToRunningInstance(const QString& socketPath, const InstanceRequest& request);

} // namespace wenlocke
