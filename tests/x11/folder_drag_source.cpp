// A window in another process that drags one folder, as a file manager does: a press anywhere in
// it starts a drag of FOLDER as a file URL; it quits a few seconds after the drag ends.
// usage: x11_folder_drag_source FOLDER
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

class FolderSource : public QWidget {
public:
    explicit FolderSource(QString folder) : m_folder(std::move(folder)) {}

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(m_folder)});
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
        // The receiver asks for the data after the drop has ended the drag; stay to answer.
        QTimer::singleShot(3000, qApp, &QApplication::quit);
    }

private:
    QString m_folder;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    FolderSource source(QString::fromLocal8Bit(argv[1]));
    source.setWindowTitle(QStringLiteral("folder source"));
    source.setGeometry(1100, 880, 150, 100);
    source.show();
    return application.exec();
}
