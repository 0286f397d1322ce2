/*
 * Checks how picture bytes from the clipboard become an image, with files built in memory by the
 * helpers at the top. WithoutOversizedChunk is tried on raw bytes, DecodePicture on single PNG
 * files, and PictureOfTypes on a list of offered types whose bytes it gets through a callback. A
 * result carries an image, or a null image with the failed type's name in unreadable; where only
 * text is offered, both stay empty. Sound pictures are compared by their pixels, since a decoder
 * may choose another image format.
 */
#include "platform/Desktop.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

// Builds a PNG chunk: four bytes of length, four of type, the data and four of check sum. The
// length written is claimed, not the data's size, so a test can make a chunk that lies about
// itself.
QByteArray Chunk(const QByteArray& type, const QByteArray& data, quint32 claimed)
{
    QByteArray chunk;
    // PNG stores numbers with the high byte first: 0x7f000026 becomes 7f 00 00 26.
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

// The black stroke covers columns 3 to 9 of row 5, off the centre both ways. Upside down it would
// lie in row 6, mirrored in columns 6 to 12, so a decoder that turns the picture fails the
// comparison.
QImage SmallPicture()
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 3; x < 10; ++x)
        image.setPixel(x, 5, qRgb(0, 0, 0));
    return image;
}

QByteArray FileOf(const QImage& image, const char* format)
{
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return file;
}

/// The picture as an uncompressed 24-bit TGA file, rows from the top (Qt writes no TGA);
/// Qt reads only those with the footer of version 2.
QByteArray TgaFile(const QImage& image, bool footer = true)
{
    // The header's 18 bytes start as zeros, which means no identification text and no colour map;
    // pixels follow it directly.
    QByteArray file(18, '\0');
    file[2] = 2; // true colour, uncompressed
    // Sizes are stored low byte first, unlike in PNG.
    file[12] = char(image.width() & 0xff);
    file[13] = char(image.width() >> 8);
    file[14] = char(image.height() & 0xff);
    file[15] = char(image.height() >> 8);
    file[16] = 24;
    file[17] = 0x20; // the first row is the top one
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // TGA keeps a pixel as blue, green, red, and its rows have no padding.
            file += char(qBlue(pixel));
            file += char(qGreen(pixel));
            file += char(qRed(pixel));
        }
    }
    // The footer has 26 bytes: two offsets of four bytes, zero because there are no extra areas,
    // and the 18-byte signature. The explicit length keeps its closing zero byte.
    if (footer)
        file += QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.\0", 18);
    return file;
}

/// A small picture saved as PNG: its signature and chunks up to and with IEND.
QByteArray PngFile()
{
    return FileOf(SmallPicture(), "PNG");
}

/// The PNG with its header's width and height replaced (the check sum is not looked at).
QByteArray PngClaiming(quint32 width, quint32 height)
{
    QByteArray file = PngFile();
    // Width starts at byte 16, after 8 bytes of signature, 4 of length and 4 of type; height
    // follows at 20. A width of 4000 is written as 00 00 0f a0.
    for (int i = 0; i < 4; ++i) {
        file[16 + i] = char((width >> (24 - 8 * i)) & 0xff);
        file[20 + i] = char((height >> (24 - 8 * i)) & 0xff);
    }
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

        // Thirteen is the true length of IHDR's data. The values are filler, as these rows compare
        // bytes and decode nothing.
        const QByteArray header = kSignature + Chunk("IHDR", QByteArray(13, '\1'));
        const QByteArray text = Chunk("tEXt", "Comment\0hello");
        QTest::newRow("sound file") << header + text << header + text;
        // The sound chunk behind the oversized one goes too: with a false length, the start of the
        // next chunk is unknown.
        QTest::newRow("chunk claims two gigabytes")
            << header + Chunk("tEXt", "Comment", 0x7f000026) + text << header;
        // In 32 bits this length plus the 12 bytes around the data wraps to 11, which would seem
        // to fit into the 13 bytes present. The row fails if the sum is done that way.
        QTest::newRow("largest length") << header + Chunk("zTXt", "x", 0xffffffff) << header;
        // A chunk that ends exactly at the file's end is whole.
        QTest::newRow("last chunk ends the file") << header << header;
        // Two bytes are too few for a length and a type, so there is no claim to judge and they
        // stay.
        QTest::newRow("cut inside a chunk header")
            << header + QByteArray("\0\0", 2) << header + QByteArray("\0\0", 2);
        // Without the PNG signature the bytes come back unchanged.
        QTest::newRow("not a PNG")
            << QByteArray("GIF89a\xff\xff\xff\xff", 10) << QByteArray("GIF89a\xff\xff\xff\xff", 10);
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
        // The search finds the chunk's type; its length field begins four bytes earlier. If IEND
        // were missing, end would be -5 and the next check would stop the test.
        const qsizetype end = file.lastIndexOf("IEND") - 4;
        QVERIFY(end > 0);
        const QByteArray broken =
            file.left(end) + Chunk("tEXt", "Comment", 0x7f000026) + file.mid(end);
        const Platform::SClipboardPicture sound = Platform::DecodePicture(file);
        const Platform::SClipboardPicture picture = Platform::DecodePicture(broken);
        // Two null images compare equal, so without this check a decoder that reads nothing would
        // pass.
        QVERIFY(!sound.image.isNull());
        QCOMPARE(picture.image.convertToFormat(QImage::Format_RGB32),
                 sound.image.convertToFormat(QImage::Format_RGB32));
    }

    void damagedPictureIsNamedByItsType_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray png = PngFile();
        QTest::newRow("truncated") << png.left(png.size() / 2);
        QByteArray badLength = png;
        // Bytes 8 to 11 hold IHDR's length, high byte first, so 11 is the lowest; the other three
        // are already 0.
        badLength[11] = char(5); // IHDR claims 5 bytes instead of 13
        QTest::newRow("bad chunk length") << badLength;
        QByteArray noise(4096, '\0');
        // A fixed formula, so the bytes are the same in every run. They begin with 13 and 151,
        // while a PNG begins with 137.
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        QTest::newRow("random bytes") << noise;
        QTest::newRow("text") << QByteArray("Please save your changes.\n");
        QTest::newRow("header claims more than the data holds") << PngClaiming(4000, 3000);
        QTest::newRow("empty") << QByteArray();
    }
    void damagedPictureIsNamedByItsType()
    {
        QFETCH(QByteArray, file);
        const Platform::SClipboardPicture picture = Platform::DecodePicture(file, "image/png");
        QVERIFY(picture.image.isNull());
        // Damage is reported through unreadable alone; refused has to stay unset.
        QVERIFY(!picture.refused.isValid());
        QCOMPARE(picture.unreadable, QStringLiteral("image/png"));
    }

    void typesOffered_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<bool>("tgaFooter");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("unreadable");
        const QStringList tga = {QStringLiteral("image/x-tga")};
        QTest::newRow("TGA, which has no signature") << tga << true << true << "";
        QTest::newRow("TGA of the first version, which Qt does not read")
            << tga << false << false << "image/x-tga";
        // The PNG fails and the BMP is read; the success must leave no trace of the failure in
        // unreadable.
        QTest::newRow("a damaged type, then a sound one")
            << QStringList{QStringLiteral("image/png"), QStringLiteral("image/bmp")} << true << true
            << "";
        QTest::newRow("a type no plugin reads")
            << QStringList{QStringLiteral("image/x-quillion-test")} << true << false
            << "image/x-quillion-test";
        QTest::newRow("damaged only")
            << QStringList{QStringLiteral("image/png")} << true << false << "image/png";
        // Text types are not reported as unreadable pictures, so the name stays empty.
        QTest::newRow("text alone is no picture")
            << QStringList{QStringLiteral("text/plain"), QStringLiteral("UTF8_STRING")} << true
            << false << "";
    }
    void typesOffered()
    {
        QFETCH(QStringList, types);
        QFETCH(bool, tgaFooter);
        QFETCH(bool, read);
        QFETCH(QString, unreadable);
        if (!QImageReader::supportedMimeTypes().contains("image/x-tga"))
            QSKIP("the TGA plugin (qt6-image-formats-plugins) is not installed");
        const QImage small = SmallPicture();
        // Plays the clipboard: gives the bytes for the type asked for. BMP and TGA are sound, PNG
        // is damaged, and other types get bytes that are no picture.
        const auto fetch = [&](const QString& type) {
            if (type == u"image/x-tga")
                return TgaFile(small, tgaFooter);
            if (type == u"image/bmp")
                return FileOf(small, "BMP");
            // Forty bytes hold the signature (8), the whole IHDR chunk (25) and 7 bytes of the
            // next chunk: a valid header without pixels.
            if (type == u"image/png")
                return PngFile().left(40);
            return QByteArray("no picture");
        };
        const Platform::SClipboardPicture picture = Platform::PictureOfTypes(types, fetch);
        QCOMPARE(!picture.image.isNull(), read);
        if (read)
            QCOMPARE(picture.image.convertToFormat(QImage::Format_RGB32), small);
        QCOMPARE(picture.unreadable, unreadable);
    }

    void deepPngIsReadAsEightBits_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("interlaced");
        QTest::newRow("colour") << int(QImage::Format_RGBX64) << false;
        QTest::newRow("colour with alpha") << int(QImage::Format_RGBA64) << false;
        QTest::newRow("grey") << int(QImage::Format_Grayscale16) << false;
        QTest::newRow("colour, interlaced") << int(QImage::Format_RGBX64) << true;
    }
    void deepPngIsReadAsEightBits()
    {
        QFETCH(int, format);
        QFETCH(bool, interlaced);
        QImage picture(37, 23, QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int grey = (x * 7 + y * 11) % 256;
                const bool colour = format != QImage::Format_Grayscale16;
                // Colour channels follow different slopes, so swapped ones show: at x 10, y 4 they
                // are 114, 130 and 68. Only the format with alpha gets transparent pixels, in its
                // five left columns.
                picture.setPixel(x, y,
                                 qRgba(grey, colour ? (x * 13) % 256 : grey,
                                       colour ? (y * 17) % 256 : grey,
                                       format == QImage::Format_RGBA64 && x < 5 ? 0 : 255));
            }
        }
        const QImage deep = picture.convertToFormat(QImage::Format(format));
        QByteArray file;
        {
            QBuffer buffer(&file);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "PNG");
            if (interlaced)
                writer.setText(QStringLiteral("Interlace"), QStringLiteral("1"));
            QVERIFY(writer.write(deep));
        }
        // The bit depth follows signature, length, type, width and height: 8 + 4 + 4 + 4 + 4 = 24.
        // Had the writer saved 8 bits, the test would prove nothing about deep pictures.
        QCOMPARE(quint8(file.at(24)), quint8(16)); // written with 16 bits a channel
        const Platform::SClipboardPicture read = Platform::DecodePicture(file, "image/png");
        QVERIFY2(!read.image.isNull(), qPrintable(read.unreadable));
        QCOMPARE(read.image.depth(), 32);
        // Alpha appears only where the file has it; grey and plain colour must come out opaque.
        QCOMPARE(read.image.hasAlphaChannel(), format == QImage::Format_RGBA64);
        // 16 bits to 8: the high byte, which may be one below Qt's rounding.
        const QImage got = read.image.convertToFormat(QImage::Format_ARGB32);
        const QImage expected = deep.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(got.size(), expected.size());
        int worst = 0;
        for (int y = 0; y < got.height(); ++y) {
            for (int x = 0; x < got.width(); ++x) {
                const QRgb a = got.pixel(x, y), b = expected.pixel(x, y);
                // Keeps the largest difference of any channel over all pixels, so one bad pixel is
                // enough to fail.
                worst =
                    std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        }
        // A channel of 0x00ff shows the allowed step: its high byte is 0, while rounding gives 1.
        QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));

        // Cut inside its pixels: unreadable, like an ordinary PNG.
        const Platform::SClipboardPicture cut =
            Platform::DecodePicture(file.left(file.size() * 2 / 3), "image/png");
        QVERIFY(cut.image.isNull());
        QCOMPARE(cut.unreadable, QStringLiteral("image/png"));
    }

    /// 16 bits a channel take twice the bytes; a picture under the pixel limit is read all
    /// the same, as 8 bits a channel.
    void deepPictureUnderTheLimitIsRead()
    {
        // 27.6 million pixels: about 221 MB at 8 bytes a pixel, half of that at the 4 bytes of the
        // result.
        QImage deep(6000, 4600, QImage::Format_RGBX64);
        deep.fill(Qt::white);
        for (int y = 100; y < 140; ++y) {
            for (int x = 200; x < 900; ++x)
                deep.setPixel(x, y, qRgb(0, 0, 0));
        }
        QByteArray file;
        {
            QBuffer buffer(&file);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "PNG");
            writer.setCompression(1);
            QVERIFY(writer.write(deep));
        }
        // Frees the large source before the decoder needs memory for its own picture.
        deep = QImage();
        const Platform::SClipboardPicture picture = Platform::DecodePicture(file, "image/png");
        QVERIFY2(!picture.image.isNull(), qPrintable(picture.unreadable));
        QCOMPARE(picture.image.size(), QSize(6000, 4600));
        QCOMPARE(picture.image.depth(), 32);
        // The first point lies inside the black bar (columns 200 to 899, rows 100 to 139), the
        // second below it, so a picture of the right size but without its content fails.
        QCOMPARE(picture.image.pixel(500, 120), qRgb(0, 0, 0));
        QCOMPARE(picture.image.pixel(500, 200), qRgb(255, 255, 255));
    }
};

QTEST_MAIN(CDecodePictureTest)
#include "tst_DecodePicture.moc"
