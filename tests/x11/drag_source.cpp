// A window that starts a drag when the mouse is pressed on it, as a file manager or a
// browser would: "--file PATH" drags the file's address, "--image PATH" the picture's own
// PNG bytes with a web address beside them (a browser's drag of an image).
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class CDragSource : public QWidget
{
public:
    CDragSource(QString mode, QString path) : m_strMode(std::move(mode)), m_strPath(std::move(path))
    {
        setWindowTitle(QStringLiteral("dragsource"));
        resize(160, 120);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { m_bPressed = true; }
    void mouseMoveEvent(QMouseEvent*) override
    {
        if (!m_bPressed)
            return;
        m_bPressed = false;
        auto* mime = new QMimeData;
        if (m_strMode == QStringLiteral("--image")) {
            QFile file(m_strPath);
            if (file.open(QIODevice::ReadOnly))
                mime->setData(QStringLiteral("image/png"), file.readAll());
            mime->setUrls({QUrl(QStringLiteral("https://example.org/picture.png"))});
        } else {
            mime->setUrls({QUrl::fromLocalFile(m_strPath)});
        }
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("dropped: %d\n", int(action));
        std::fflush(stdout);
    }

private:
    QString m_strMode;
    QString m_strPath;
    bool m_bPressed = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    CDragSource source(arguments.at(1), arguments.at(2));
    source.show();
    return QApplication::exec();
}
