#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

/// Pictures of real widgets as a user would select them on screen, with the text each
/// shows. Needs a QApplication with the Fusion style.
namespace Bench {

struct SLook
{
    QString strFamily;
    /// 12, 13 and 15 px are 9, 10 and 11 pt at 96 dpi.
    int nPixelSize = 13;
    qreal dDevicePixelRatio = 1.0;
};

struct SUiCase
{
    /// Scene, the failure class it stands for.
    QString strScene;
    QString strName;
    QImage image;
    /// The text the picture shows, one element per line, in reading order.
    QStringList expected;
};

QStringList SceneNames();
/// The picture of one scene in one look; an empty case for an unknown scene.
SUiCase MakeScene(const QString& scene, const SLook& look);

} // namespace Bench
