// The icon files installed for the desktop (the SVG, rendered to PNG at build time) against
// the icon the dialog draws: the same picture at every size the dialog draws.
#include <QImage>
#include <QTest>

#include "ui/app_icon.h"

class AppIconTest : public QObject {
    Q_OBJECT

  private slots:
    void installedPngMatchesDrawnIcon_data() {
        QTest::addColumn<int>("side");
        for (int side : {16, 32, 48, 64})
            QTest::newRow(QByteArray::number(side).constData()) << side;
    }
    void installedPngMatchesDrawnIcon() {
        QFETCH(int, side);
        QString path = QStringLiteral(VEVODA_ICON_PNG_DIR "/%1/org.vevoda.vevoda.png").arg(side);
        QImage installed(path);
        QVERIFY2(!installed.isNull(), qPrintable(path + " is missing (needs rsvg-convert)"));
        QImage drawn = applicationIcon().pixmap(side).toImage();
        QCOMPARE(installed.size(), QSize(side, side));
        QCOMPARE(drawn.size(), QSize(side, side));
        installed = installed.convertToFormat(QImage::Format_ARGB32);
        drawn = drawn.convertToFormat(QImage::Format_ARGB32);

        // Two renderers smooth the edges a little differently (today at most 30 in one channel,
        // 0.5 on average): a moved or recoloured shape differs by far more.
        int worst = 0;
        qint64 total = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                QRgb a = installed.pixel(x, y);
                QRgb b = drawn.pixel(x, y);
                for (int shift : {0, 8, 16, 24}) {
                    int d = qAbs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
                    worst = qMax(worst, d);
                    total += d;
                }
            }
        }
        double mean = double(total) / (side * side * 4);
        QVERIFY2(worst <= 64, qPrintable(QStringLiteral("worst channel difference %1").arg(worst)));
        QVERIFY2(mean <= 1.0, qPrintable(QStringLiteral("mean channel difference %1").arg(mean)));
    }
};

QTEST_MAIN(AppIconTest)
#include "app_icon_test.moc"
