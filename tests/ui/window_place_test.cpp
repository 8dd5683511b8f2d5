// The window opens where and as large as it was when it closed; a place off every screen is
// ignored, and a damaged stored value too.
#include <memory>

#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "platform/registry_store.h"
#include "settings/reg_acc.h"
#include "ui/vevoda_dlg.h"
#include "ui_test_support.h"

class WindowPlaceTest : public QObject {
    Q_OBJECT

  private slots:
    // A fresh temporary config home for each test keeps a place stored by one test from reaching
    // the next.
    void init() { home_ = std::make_unique<TempConfigHome>(); }
    // Dropping the home after each test removes whatever that test stored.
    void cleanup() { home_.reset(); }

    void theWindowReopensWhereItClosed() {
        QPoint where;
        QSize size;
        {
            CVEVOdaDlg d;
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            // Growing by 37 by 51 makes the size differ from the default, so a pass cannot come
            // from the default size alone.
            size = d.size() + QSize(37, 51);
            d.resize(size);
            d.move(23, 41);
            where = d.pos();
            // Closing through the done button is the step that stores the place. The enclosing
            // scope then destroys the dialog before the stored value is read.
            clickControl(controlNamed(d, "doneButton"));
        }
        const WindowPlace stored = loadWindowPlace();
        QVERIFY(stored.valid);
        QCOMPARE(QPoint(stored.x, stored.y), where);
        QCOMPARE(QSize(stored.width, stored.height), size);
        // Only the new value was written: the six stay unstored until a run opens a file.
        QByteArray reg = [&] {
            // The registry file lives under the temporary home, so only values written during this
            // test can be in it.
            QFile f(home_->path() + QStringLiteral("/VEVoda/registry.reg"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(reg.contains("\"WindowPlacement\"=hex:"));
        // A TypeOption entry would mean more than the window place had been written.
        QVERIFY(!reg.contains("\"TypeOption\""));

        // A second dialog, built after the first is gone, has to take the stored size and position
        // on its own.
        CVEVOdaDlg next;
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        QCOMPARE(next.size(), size);
        QCOMPARE(next.pos(), where);
    }

    void aPlaceOffEveryScreenKeepsOnlyTheSize_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("placed");
        QTest::newRow("on the screen") << 30 << 20 << true;
        // Positions of 60000 and -60000 lie beyond any ordinary screen, so only the size should be
        // restored.
        QTest::newRow("far right") << 60000 << 20 << false;
        QTest::newRow("far up and left") << -60000 << -60000 << false;
    }
    void aPlaceOffEveryScreenKeepsOnlyTheSize() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, placed);
        CVEVOdaDlg first;
        const QSize size = first.size() + QSize(40, 30);
        storeWindowPlace({x, y, size.width(), size.height(), true});
        CVEVOdaDlg d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.size(), size);
        // With placed true the position must match exactly; with placed false it must differ.
        QCOMPARE(d.pos() == QPoint(x, y), placed);
        bool onScreen = false;
        // Whatever position was chosen, the frame must overlap the available area of at least one
        // screen.
        for (const QScreen* screen : QGuiApplication::screens())
            onScreen = onScreen || screen->availableGeometry().intersects(d.frameGeometry());
        QVERIFY(onScreen);
    }

    void damagedOrTinyValuesAreIgnored_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The rows cover a value that is too short, one that is too long, and one of sixteen bytes
        // whose content must still be refused.
        QTest::newRow("too short") << QByteArray("\x01\x02\x03", 3);
        QTest::newRow("too long") << QByteArray(20, '\x01');
        QTest::newRow("no width") << QByteArray("\x0a\0\0\0\x0a\0\0\0\0\0\0\0\x64\0\0\0", 16);
    }
    void damagedOrTinyValuesAreIgnored() {
        QFETCH(QByteArray, bytes);
        CQORRegAcc reg(userRegistryStore());
        // The raw bytes are written straight through the registry accessor, so the loader sees
        // them unchecked.
        QVERIFY(reg.SetBinary(RegRoot::CurrentUser, u"SOFTWARE\\LYN\\VEVoda", u"WindowPlacement",
                              static_cast<uint32_t>(bytes.size()), bytes.constData(),
                              REG_VIEW_DEFAULT));
        QVERIFY(!loadWindowPlace().valid);
        CVEVOdaDlg plain;
        const QSize templateSize = plain.size();
        CVEVOdaDlg d;
        // Both dialogs are built with the damaged value present, so each must get the same size.
        QCOMPARE(d.size(), templateSize);
    }

    void aStoredSizeBelowTheMinimumGrowsToIt() {
        // At 50 by 40 the stored size is below the dialog's minimum.
        storeWindowPlace({10, 10, 50, 40, true});
        CVEVOdaDlg d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(d.width() >= d.minimumWidth() && d.height() >= d.minimumHeight());
        // A width above 50 shows the window grew rather than keeping the stored width.
        QVERIFY(d.width() > 50);
    }

  private:
    std::unique_ptr<TempConfigHome> home_;
};

QTEST_MAIN(WindowPlaceTest)
#include "window_place_test.moc"
