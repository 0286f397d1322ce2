#include "platform/Desktop.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {

QByteArray Chunk(const QByteArray& type, const QByteArray& data, quint32 claimed)
{
    QByteArray chunk;
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.append(char((claimed >> shift) & 0xff));
    chunk += type + data + QByteArray(4, '\0'); // the check sum is not looked at
    return chunk;
}

QByteArray Chunk(const QByteArray& type, const QByteArray& data)
{
    return Chunk(type, data, quint32(data.size()));
}

const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);

/// A small picture saved as PNG: its signature and chunks up to and with IEND.
QByteArray PngFile()
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 3; x < 10; ++x)
        image.setPixel(x, 5, qRgb(0, 0, 0));
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return file;
}

} // namespace

class CDecodePictureTest : public QObject
{
    Q_OBJECT

private slots:
    void cutsAtTheOversizedChunk_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray header = kSignature + Chunk("IHDR", QByteArray(13, '\1'));
        const QByteArray text = Chunk("tEXt", "Comment\0hello");
        QTest::newRow("sound file") << header + text << header + text;
        QTest::newRow("chunk claims two gigabytes")
            << header + Chunk("tEXt", "Comment", 0x7f000026) + text << header;
        QTest::newRow("largest length") << header + Chunk("zTXt", "x", 0xffffffff) << header;
        // A chunk that ends exactly at the file's end is whole.
        QTest::newRow("last chunk ends the file") << header << header;
        QTest::newRow("cut inside a chunk header") << header + QByteArray("\0\0", 2)
                                                   << header + QByteArray("\0\0", 2);
        QTest::newRow("not a PNG") << QByteArray("GIF89a\xff\xff\xff\xff", 10)
                                   << QByteArray("GIF89a\xff\xff\xff\xff", 10);
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void cutsAtTheOversizedChunk()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, expected);
        QCOMPARE(Platform::WithoutOversizedChunk(file), expected);
    }

    /// A picture whose file ends in a chunk claiming more than is there decodes as it
    /// would without that chunk.
    void decodesBeforeTheOversizedChunk()
    {
        const QByteArray file = PngFile();
        const qsizetype end = file.lastIndexOf("IEND") - 4;
        QVERIFY(end > 0);
        const QByteArray broken =
            file.left(end) + Chunk("tEXt", "Comment", 0x7f000026) + file.mid(end);
        const Platform::SClipboardPicture sound = Platform::DecodePicture(file);
        const Platform::SClipboardPicture picture = Platform::DecodePicture(broken);
        QVERIFY(!sound.image.isNull());
        QCOMPARE(picture.image.convertToFormat(QImage::Format_RGB32),
                 sound.image.convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_MAIN(CDecodePictureTest)
#include "tst_DecodePicture.moc"
