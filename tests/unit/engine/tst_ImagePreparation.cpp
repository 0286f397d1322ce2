#include "common/TextFixture.h"
#include "engine/ImagePreparation.h"

#include <QTest>

using Ocr::CImagePreparation;
using Test::STextStyle;

Q_DECLARE_METATYPE(STextStyle)

namespace {

int Mean(const QImage& grey)
{
    qint64 sum = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            sum += grey.constScanLine(y)[x];
    return int(sum / (qint64(grey.width()) * grey.height()));
}

} // namespace

class CImagePreparationTest : public QObject
{
    Q_OBJECT

private slots:
    void resultIsDarkTextOnLightGround_data()
    {
        QTest::addColumn<STextStyle>("style");
        QTest::addColumn<QString>("text");
        const QString sans = QStringLiteral("DejaVu Sans");
        QTest::newRow("light theme") << STextStyle::Light(sans, 13) << QStringLiteral("Settings");
        QTest::newRow("dark theme") << STextStyle::Dark(sans, 13) << QStringLiteral("Settings");
        STextStyle tightBold = STextStyle::Dark(sans, 16);
        tightBold.nMargin = 0;
        tightBold.bBold = true;
        QTest::newRow("dark, bold, tightly cropped") << tightBold << QStringLiteral("WMW");
        STextStyle blue = STextStyle::Light(sans, 13);
        blue.clrText = Qt::white;
        blue.clrBackground = QColor(0x30, 0x60, 0xc0);
        QTest::newRow("white on a blue selection") << blue << QStringLiteral("Selected item");
    }
    void resultIsDarkTextOnLightGround()
    {
        QFETCH(STextStyle, style);
        QFETCH(QString, text);
        const QImage picture = Test::RenderText(text, style);

        int dpi = 0;
        const QImage prepared = CImagePreparation().Prepare(picture, 96, &dpi);

        QCOMPARE(prepared.format(), QImage::Format_Grayscale8);
        QVERIFY2(Mean(prepared) > 128, qPrintable(QString::number(Mean(prepared))));
        // The padding shows the ground's colour, not a fixed white.
        QCOMPARE(prepared.pixelColor(0, 0), prepared.pixelColor(prepared.width() - 1, 0));
        QVERIFY(qGray(prepared.pixel(0, 0)) > 128);
    }

    void scaleFollowsResolution_data()
    {
        QTest::addColumn<double>("sourceDpi");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("expectedSize");
        QTest::addColumn<int>("expectedDpi");
        // Without padding, so the sizes show the scale alone.
        QTest::newRow("96 dpi doubles") << 96.0 << QSize(100, 20) << QSize(200, 40) << 192;
        QTest::newRow("unknown resolution as 96") << 0.0 << QSize(100, 20) << QSize(200, 40) << 192;
        QTest::newRow("HiDPI 2x as it is") << 192.0 << QSize(100, 20) << QSize(100, 20) << 192;
        QTest::newRow("1.5x a third more") << 144.0 << QSize(90, 30) << QSize(120, 40) << 192;
        QTest::newRow("large picture scaled less")
            << 96.0 << QSize(4000, 3000) << QSize(5657, 4243) << 136;
        QTest::newRow("huge picture as it is")
            << 96.0 << QSize(8000, 4000) << QSize(8000, 4000) << 96;
    }
    void scaleFollowsResolution()
    {
        QFETCH(double, sourceDpi);
        QFETCH(QSize, size);
        QFETCH(QSize, expectedSize);
        QFETCH(int, expectedDpi);
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        CImagePreparation::SOptions options;
        options.nPadding = 0;

        int dpi = 0;
        const QImage prepared = CImagePreparation(options).Prepare(picture, sourceDpi, &dpi);

        QCOMPARE(prepared.size(), expectedSize);
        QCOMPARE(dpi, expectedDpi);
    }

    void paddingSurroundsPicture()
    {
        QImage picture(10, 5, QImage::Format_RGB32);
        picture.fill(QColor(200, 200, 200));
        CImagePreparation::SOptions options;
        options.dScale = 1.0;
        options.nPadding = 7;

        const QImage prepared = CImagePreparation(options).Prepare(picture, 96, nullptr);

        QCOMPARE(prepared.size(), QSize(24, 19));
        QCOMPARE(qGray(prepared.pixel(0, 0)), 200);
    }

    void transparentGroundCountsAsLight()
    {
        QImage picture(40, 20, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        for (int x = 5; x < 35; ++x)
            picture.setPixelColor(x, 10, Qt::black);

        const QImage prepared = CImagePreparation().Prepare(picture, 96, nullptr);

        QCOMPARE(qGray(prepared.pixel(0, 0)), 255);
    }

    void otsuSplitsBetweenTheModes()
    {
        std::array<qint64, 256> histogram{};
        histogram[30] = 100;
        histogram[35] = 50;
        histogram[220] = 400;
        histogram[230] = 300;

        const int threshold = CImagePreparation::OtsuThreshold(histogram);

        QVERIFY2(threshold >= 35 && threshold < 220, qPrintable(QString::number(threshold)));
    }
};

QTEST_MAIN(CImagePreparationTest)
#include "tst_ImagePreparation.moc"
