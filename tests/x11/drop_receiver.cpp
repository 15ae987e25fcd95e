// A window in another process that takes one drop, as a receiving program does: it accepts any
// drag, and on the drop writes the types offered (one a line, to OUT/formats) and the bytes of
// the text, RTF and engine types (to OUT/<type with '/' and ';' as '_'>), then OUT/done, and
// quits. usage: x11_drop_receiver OUT
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

class Receiver : public QWidget {
public:
    explicit Receiver(QString out) : m_out(std::move(out))
    {
        setWindowTitle("DropReceiver");
        setAcceptDrops(true);
        resize(300, 300);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override
    {
        const QMimeData* data = event->mimeData();
        Write(m_out + "/formats", data->formats().join('\n').toUtf8() + '\n');
        for (const char* type : {"text/plain;charset=utf-8", "text/rtf", "application/rtf", "application/x-vellum-rvf"}) {
            QString name = type;
            name.replace('/', '_').replace(';', '_');
            Write(m_out + "/" + name, data->data(type));
        }
        event->acceptProposedAction();
        Write(m_out + "/done", "");
        QTimer::singleShot(200, qApp, &QApplication::quit);
    }

private:
    QString m_out;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Receiver receiver(QString::fromLocal8Bit(argv[1]));
    receiver.move(900, 100);
    receiver.show();
    return app.exec();
}
