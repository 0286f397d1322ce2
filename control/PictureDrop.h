#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QMimeData;

/// What was dropped on the window, as a picture to read.
struct SDroppedPicture
{
    QImage image;
    /// The picture's size when it was too large to read (image is null then).
    QSize refused;
    /// Why a dropped file could not be read, with its name; empty otherwise.
    QString error;
};

/// Whether the data dragged over the window holds a picture: a picture's own data (a
/// browser's drag of an image), or a local file. Remote addresses are never fetched.
bool HoldsPicture(const QMimeData& mime);

/// The dropped picture: the picture's data when the drag carries it, else the first local
/// file (a PDF's or TIFF's first page), with the limits of a clipboard picture.
SDroppedPicture DroppedPicture(const QMimeData& mime);
