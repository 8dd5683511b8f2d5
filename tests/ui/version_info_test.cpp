// The version-information record and the about box.
#include <QLabel>
#include <QTest>

#include "ui/about_dlg.h"
#include "ui/version_info.h"
#include "ui_test_support.h"

namespace {

// The key under which makeVersionBlock stores the file version in the blocks these tests build.
const std::u16string_view FILE_VERSION = u"FileVersion";

// Turns one of CQORVersionInfo's UTF-16 slots into a QString so it can be compared; an empty slot
// compares equal to QString().
QString slot(const char16_t* s) {
    return CQORVersionInfo::text(s);
}

} // namespace

class VersionInfoTest : public QObject {
    Q_OBJECT

  private slots:
    // Commas and blanks are delimiters, runs of them collapse, and the parts are joined with
    // single dots: " 2 ,, 5 " splits into "2" and "5" and becomes "2.5", while a string of only
    // delimiters gives "".
    void fileVersionIsRewrittenWithDots_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("dotted");
        QTest::newRow("commas and blanks") << "9, 0, 3, 0"
                                           << "9.0.3.0";
        QTest::newRow("already dotted") << "9.0.3"
                                        << "9.0.3";
        QTest::newRow("commas only") << "1,3,3,0"
                                     << "1.3.3.0";
        QTest::newRow("runs of delimiters") << " 2 ,, 5 "
                                            << "2.5";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only delimiters") << ", , "
                                         << "";
    }
    void fileVersionIsRewrittenWithDots() {
        QFETCH(QString, written);
        QFETCH(QString, dotted);
        std::u16string value = written.toStdU16String();
        // The info is built from an in-memory block rather than the running build's, so read sees
        // only the file version given here.
        CQORVersionInfo info(makeVersionBlock({{FILE_VERSION, value}}));
        QVERIFY(info.read());
        QCOMPARE(slot(info.fileVersion), dotted);
    }

    // With no block given, the info reads the running build's version data: the file version must
    // equal the dotted build version, the product version the undotted one, and with empty special
    // and private builds fullVersion equals the file version.
    void thisBuildsVersion() {
        CQORVersionInfo info;
        QVERIFY(info.read());
        QCOMPARE(info.lastError(), 0u);
        QVERIFY(info.loaded());
        QCOMPARE(slot(info.fileVersion), buildDottedVersion());
        QCOMPARE(slot(info.productVersion), buildVersion());
        QCOMPARE(slot(info.productName), QStringLiteral("VEVOda"));
        QCOMPARE(slot(info.companyName), QStringLiteral("LYN"));
        QCOMPARE(slot(info.legalNotice), QStringLiteral("Copyright (C) LYN. All rights reserved."));
        QCOMPARE(slot(info.specialBuild), QString());
        QCOMPARE(slot(info.privateBuild), QString());
        QCOMPARE(slot(info.fullVersion), buildDottedVersion());
    }

    void fullVersionJoinsTheThreeParts_data() {
        QTest::addColumn<QString>("special");
        QTest::addColumn<QString>("priv");
        QTest::addColumn<QString>("full");
        QTest::newRow("all three") << "-sp"
                                   << "-pb"
                                   << "2.1.0.7-sp-pb";
        QTest::newRow("no special build: a private build after one blank")
            << QString() << " (local)"
            << "2.1.0.7 (local)";
        QTest::newRow("neither") << QString() << QString() << "2.1.0.7";
    }
    void fullVersionJoinsTheThreeParts() {
        QFETCH(QString, special);
        QFETCH(QString, priv);
        QFETCH(QString, full);
        std::u16string sp = special.toStdU16String(), pb = priv.toStdU16String();
        // A null special string means the block has no SpecialBuild entry at all; the PrivateBuild
        // entry is present in both blocks.
        VersionBlock block =
            special.isNull()
                ? makeVersionBlock({{FILE_VERSION, u"2, 1, 0, 7"}, {u"PrivateBuild", pb}})
                : makeVersionBlock({{FILE_VERSION, u"2, 1, 0, 7"},
                                    {u"SpecialBuild", sp},
                                    {u"PrivateBuild", pb}});
        CQORVersionInfo info(block);
        QVERIFY(info.read());
        QCOMPARE(slot(info.specialBuild), special.isNull() ? QString() : special);
        QCOMPARE(slot(info.fullVersion), full);
    }

    // An empty VersionBlock makes read fail with VI_NO_VERSION_BLOCK, and each of the eight slots
    // must then read as empty.
    void noVersionBlockLeavesEverySlotEmpty() {
        CQORVersionInfo info(VersionBlock{});
        QVERIFY(!info.read());
        QCOMPARE(info.lastError(), VI_NO_VERSION_BLOCK);
        for (const char16_t* s :
             {info.fileVersion, info.privateBuild, info.productName, info.productVersion,
              info.specialBuild, info.companyName, info.legalNotice, info.fullVersion})
            QCOMPARE(slot(s), QString());
    }

    // The slots have fixed capacities: the legal notice keeps 255 characters and the product name
    // 127. The 100 repeats of "12, " give a file version that must be cut to at most 127
    // characters with no trailing dot, and fullVersion must be that file version followed by the
    // 127-character private build.
    void overlongValuesAreCutToTheirSlots() {
        std::u16string longText(600, u'x');
        std::u16string longVersion;
        for (int i = 0; i < 100; ++i)
            longVersion += u"12, ";
        CQORVersionInfo info(makeVersionBlock({{FILE_VERSION, longVersion},
                                               {u"LegalCopyright", longText},
                                               {u"ProductName", longText},
                                               {u"PrivateBuild", longText}}));
        QVERIFY(info.read());
        QCOMPARE(slot(info.legalNotice), QString(255, QLatin1Char('x')));
        QCOMPARE(slot(info.productName), QString(127, QLatin1Char('x')));
        QVERIFY(slot(info.fileVersion).size() <= 127);
        QVERIFY(slot(info.fileVersion).startsWith(QStringLiteral("12.12.12.")));
        QVERIFY(!slot(info.fileVersion).endsWith(QLatin1Char('.')));
        QCOMPARE(slot(info.fullVersion), slot(info.fileVersion) + QString(127, QLatin1Char('x')));
    }

    // Before loading, getInfoSize gives 0 with VI_NOT_LOADED; a second loadLibrary fails with
    // VI_ALREADY_LOADED; read succeeds twice on the loaded library; release clears loaded and the
    // error; queryValue then fails with VI_NOT_LOADED; and reset empties the slots.
    void libraryCodes() {
        CQORVersionInfo info;
        QCOMPARE(info.getInfoSize(), 0u);
        QCOMPARE(info.lastError(), VI_NOT_LOADED);
        QVERIFY(info.loadLibrary());
        QCOMPARE(info.lastError(), 0u);
        QVERIFY(!info.loadLibrary());
        QCOMPARE(info.lastError(), VI_ALREADY_LOADED);
        QVERIFY(info.read()); // a loaded library counts as success
        QVERIFY(info.read()); // and a second read reads the strings again
        QCOMPARE(slot(info.fileVersion), buildDottedVersion());
        info.release();
        QVERIFY(!info.loaded());
        QCOMPARE(info.lastError(), 0u);
        const char16_t* value = nullptr;
        uint32_t length = 0;
        // The arguments only need to be valid pointers here; the call must fail because the
        // library has been released.
        QVERIFY(!info.queryValue(u"\0", u"x", &value, &length));
        QCOMPARE(info.lastError(), VI_NOT_LOADED);
        info.reset();
        QCOMPARE(slot(info.fileVersion), QString());
    }

    // The about box fills its three labels from the build's version data and gives each label a
    // numeric id in its "controlId" property.
    void aboutBoxShowsVersionAndLegalNotice() {
        CAboutDlg about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About VEVOda"));
        QCOMPARE(about.productLabel()->text(), QStringLiteral("VEVOda"));
        QCOMPARE(about.versionLabel()->text(), "Version: " + buildDottedVersion());
        QCOMPARE(about.legalLabel()->text(),
                 QStringLiteral("Copyright (C) LYN. All rights reserved."));
        QVERIFY(about.versionInfo().loaded());
        QCOMPARE(about.productLabel()->property("controlId").toInt(), 1026);
        QCOMPARE(about.legalLabel()->property("controlId").toInt(), 1027);
        QCOMPARE(about.versionLabel()->property("controlId").toInt(), 1044);
    }

    // With an empty block the version label keeps only its "Version: " prefix and the legal label
    // is empty.
    void aboutBoxWithoutVersionBlock() {
        CAboutDlg about(nullptr, VersionBlock{});
        QCOMPARE(about.versionLabel()->text(), QStringLiteral("Version: "));
        QCOMPARE(about.legalLabel()->text(), QString());
    }
};

QTEST_MAIN(VersionInfoTest)
#include "version_info_test.moc"
