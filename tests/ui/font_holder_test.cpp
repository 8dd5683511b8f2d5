// The results view's font holder: sizes, faces with their stand-ins, and error codes.
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

#include "ui/font_holder.h"

class FontHolderTest : public QObject {
    Q_OBJECT

  private slots:
    // Rows give a point size and the pixel height it must become at 96 dots per inch, that is
    // points × 96 / 72 rounded to the nearest whole pixel.
    void pointsBecomePixelsAt96Dpi_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("pixels");
        QTest::newRow("Small Font") << 8 << 11;   // 10.67
        QTest::newRow("Medium Font") << 10 << 13; // 13.33
        QTest::newRow("Large Font") << 12 << 16;
        QTest::newRow("9 rounds up") << 9 << 12;   // 12.0
        QTest::newRow("half rounds up") << 3 << 4; // 4.0
        QTest::newRow("7 rounds up") << 7 << 9;    // 9.33 -> 9
    }
    void pointsBecomePixelsAt96Dpi() {
        QFETCH(int, points);
        QFETCH(int, pixels);
        // The static conversion and the font a holder creates must agree on the height.
        QCOMPARE(CQORFontHolder::pixelHeight(points), pixels);
        CQORFontHolder holder;
        const QFont* font = holder.createFont("Courier New", points);
        QVERIFY(font != nullptr);
        QCOMPARE(font->pixelSize(), pixels);
    }

    // Rows name monospace faces and proportional ones; "arial" checks a name in lower case.
    void faces_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("monospace");
        QTest::newRow("Lucida") << "Lucida Console" << true;
        QTest::newRow("Courier") << "Courier New" << true;
        QTest::newRow("Fixed") << "FixedSys" << true;
        QTest::newRow("MS Default") << "Microsoft Sans Serif" << false;
        QTest::newRow("Arial") << "arial" << false;
    }
    void faces() {
        QFETCH(QString, face);
        QFETCH(bool, monospace);
        CQORFontHolder holder;
        // createFont takes a C string, so the face name goes through Latin-1.
        const QFont* font = holder.createFont(face.toLatin1().constData(), 8);
        QVERIFY(font != nullptr);
        QVERIFY(holder.holdsFont());
        QCOMPARE(holder.lastError(), 0u);
        // The requested name is kept among the font's families whether or not it is installed.
        QVERIFY(font->families().contains(face));
        QVERIFY(font->families().size() > 1); // installed faces stand in for a missing one
        // Each face is requested at normal weight and with fixed pitch, the proportional ones
        // included.
        QCOMPARE(font->weight(), QFont::Normal);
        QVERIFY(font->fixedPitch());
        QFontInfo resolved(*font);
        QVERIFY(!resolved.family().isEmpty());
        // With no fixed system font there is nothing monospace to resolve to, so the resolved
        // pitch is checked only when one exists and the face is monospace.
        bool anyMonospace = !QFontDatabase::systemFont(QFontDatabase::FixedFont).family().isEmpty();
        if (monospace && anyMonospace)
            QVERIFY2(resolved.fixedPitch(), qPrintable(resolved.family()));
    }

    // The face itself when installed, else the first installed stand-in of a fixed order,
    // whatever else fontconfig would offer for the face's name (such as a thin print face).
    void standInsAreChosenInOrder_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("Courier") << "Courier New"
                                 << QStringList{"Liberation Mono", "Cousine", "Nimbus Mono PS"};
        QTest::newRow("Lucida") << "Lucida Console"
                                << QStringList{"DejaVu Sans Mono", "Bitstream Vera Sans Mono"};
        QTest::newRow("Fixed") << "FixedSys"
                               << QStringList{"Terminus", "Fixed", "DejaVu Sans Mono"};
        QTest::newRow("MS Default")
            << "Microsoft Sans Serif" << QStringList{"Liberation Sans", "DejaVu Sans"};
        QTest::newRow("Arial") << "arial" << QStringList{"Liberation Sans", "Arimo", "DejaVu Sans"};
    }
    void standInsAreChosenInOrder() {
        QFETCH(QString, face);
        QFETCH(QStringList, order);
        QString expected;
        for (const QString& family : QStringList{face} + order) {
            if (QFontDatabase::hasFamily(family)) {
                expected = family;
                break;
            }
        }
        // With nothing in the list installed, the result depends on whatever fontconfig offers,
        // and there is nothing to compare it with.
        if (expected.isEmpty())
            QSKIP("neither the face nor any of its stand-ins is installed");
        CQORFontHolder holder;
        QString resolved = QFontInfo(*holder.createFont(face.toLatin1().constData(), 8)).family();
        // A family installed by more than one foundry is named with its foundry: "Name [urw]".
        QVERIFY2(resolved == expected || resolved.startsWith(expected + " ["),
                 qPrintable(resolved + " instead of " + expected));
    }

    void faceNameMustFitItsField() {
        CQORFontHolder holder;
        // A name of 31 characters is still accepted and leaves no error; one of 32 gets no font
        // and FH_BAD_LENGTH.
        QByteArray longest(31, 'F');
        QVERIFY(holder.createFont(longest.constData(), 8) != nullptr);
        QCOMPARE(holder.lastError(), 0u);
        QByteArray tooLong(32, 'F');
        QCOMPARE(holder.createFont(tooLong.constData(), 8), nullptr);
        QCOMPARE(holder.lastError(), FH_BAD_LENGTH);
    }

    void deleteFont() {
        CQORFontHolder holder;
        // Deleting from a holder with no font fails with FH_INVALID_HANDLE, and so does a second
        // delete after a successful one; a success resets the error to 0 and leaves no font
        // behind.
        QVERIFY(!holder.deleteFont());
        QCOMPARE(holder.lastError(), FH_INVALID_HANDLE);
        holder.createFont("Courier New", 10);
        QVERIFY(holder.deleteFont());
        QCOMPARE(holder.lastError(), 0u);
        QVERIFY(!holder.holdsFont());
        QCOMPARE(holder.font(), nullptr);
        QVERIFY(!holder.deleteFont());
        QCOMPARE(holder.lastError(), FH_INVALID_HANDLE);
    }
};

QTEST_MAIN(FontHolderTest)
#include "font_holder_test.moc"
