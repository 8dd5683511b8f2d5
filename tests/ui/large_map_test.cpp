// A keyring of several megabytes mapped in the dialog: the whole map lands in the view, in
// order, in time that grows with the map's size and not with its square.
#include <memory>

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

#include "ui/results_view.h"
#include "ui/vevoda_dlg.h"
#include "ui_test_support.h"

namespace {

// A keyring of `copies` times a fixture keyring: real packets, as many as wanted.
QString makeKeyring(const QString& folder, int copies, const char* fixture = "keyring.gpg") {
    QFile one(fixturePath(fixture));
    if (!one.open(QIODevice::ReadOnly))
        qFatal("no fixture keyring");
    QByteArray keys = one.readAll();
    QString path = folder + QStringLiteral("/%1-%2").arg(copies).arg(QLatin1String(fixture));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    for (int i = 0; i < copies; ++i)
        out.write(keys);
    return path;
}

struct Timed {
    qint64 ms;
    QString text;
    qint64 editMs;    // going to the top of the map, typing there and painting
    qint64 findMs;    // from the top, finding the map's last line without case
    qint64 viewBytes; // what the view holds for the map's text, line index included
};

Timed mapInDialog(const QString& path, const char* typeRadio = "binaryRadio") {
    CVEVOdaDlg dialog;
    dialog.show();
    QCoreApplication::processEvents();
    control<QRadioButton>(dialog, typeRadio)->setChecked(true);
    control<QLineEdit>(dialog, "pathEdit")->setText(path);
    QElapsedTimer timer;
    timer.start();
    readFile(dialog);
    QCoreApplication::processEvents(); // and shown: the view lays out what is in sight
    Timed t{timer.elapsed(), {}, 0, 0, 0};
    CQORRichEdit* view = dialog.resultsView();
    t.text = viewText(view);
    t.viewBytes = view->heldBytes(); // as the run left it, before any edit

    timer.restart();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(view, QStringLiteral("typed"));
    view->viewport()->grab();
    t.editMs = timer.elapsed();
    if (!viewText(view).startsWith(QLatin1String("typedAttempting to Open File")))
        qFatal("typing at the top of the map went elsewhere");

    view->setSelection(0, 0);
    bool wrapped = false;
    timer.restart();
    bool found = view->find(u"CLOSING FILE", true, Qt::CaseInsensitive, &wrapped);
    t.findMs = timer.elapsed();
    if (!found || wrapped || view->selectedText() != QLatin1String("closing file"))
        qFatal("the map's last line was not found");
    return t;
}

qint64 mapToFile(const QString& path, const QString& out, const char* type = "binary") {
    QProcess map;
    map.setStandardOutputFile(out);
    QElapsedTimer timer;
    timer.start();
    map.start(QStringLiteral(VEVODA_MAP_PATH), {"--type", QLatin1String(type), "--debug",
                                                "headers,processing", "--tags", "13", path});
    map.waitForFinished(300000);
    return timer.elapsed();
}

} // namespace

class LargeMapTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { home_ = std::make_unique<TempConfigHome>(); }
    void cleanup() { home_.reset(); }

    void largeKeyringMapsInLinearTime() {
        // Copies of the 800-byte fixture in the large keyring; VEVODA_LARGE_COPIES=5000 maps
        // one of 4 MB.
        const int copies = qEnvironmentVariableIntValue("VEVODA_LARGE_COPIES") > 0
                               ? qEnvironmentVariableIntValue("VEVODA_LARGE_COPIES")
                               : 2000;
        QString small = makeKeyring(home_->path(), copies / 4);
        QString large = makeKeyring(home_->path(), copies / 4 * 4);

        Timed one = mapInDialog(small);
        Timed four = mapInDialog(large);
        QString cliOut = home_->path() + QStringLiteral("/map.txt");
        qint64 cliMs = mapToFile(large, cliOut);
        QFile cli(cliOut);
        QVERIFY(cli.open(QIODevice::ReadOnly));
        QByteArray expected = cli.readAll();

        qInfo("keyring of %lld bytes: map of %lld bytes shown in the view in %lld ms; "
              "vevoda-map wrote it to a file in %lld ms; a quarter of it took %lld ms in the view; "
              "typing at its top took %lld ms; finding its last line from the top %lld ms; "
              "the view holds %lld bytes for it (%.2f per octet of map)",
              QFileInfo(large).size(), static_cast<long long>(expected.size()), four.ms, cliMs,
              one.ms, four.editMs, four.findMs, four.viewBytes,
              double(four.viewBytes) / double(expected.size()));
        QCOMPARE(four.text, shownText(expected));
        QVERIFY(one.text.endsWith(QLatin1String("closing file\n")));
        // Four times the input takes about four times as long; a square would take sixteen.
        QVERIFY2(four.ms < 9 * qMax<qint64>(one.ms, 50),
                 qPrintable(QStringLiteral("%1 ms vs %2 ms").arg(four.ms).arg(one.ms)));
        // The map stays editable: a keystroke moves no more than the text itself.
        QVERIFY2(four.editMs < 2000, qPrintable(QStringLiteral("%1 ms").arg(four.editMs)));
        // Finding a match at the far end stays quick (100 ms for 3 million lines in a release
        // build; unoptimised code is several times slower).
        QVERIFY2(four.findMs < 1000, qPrintable(QStringLiteral("%1 ms").arg(four.findMs)));
        // The view holds the map in at most one and a half times its size in UTF-8.
        QVERIFY2(four.viewBytes <= expected.size() * 3 / 2,
                 qPrintable(QStringLiteral("%1 bytes held for a map of %2")
                                .arg(four.viewBytes)
                                .arg(expected.size())));
        // And the view stays within a small factor of writing the map to a file.
        QVERIFY2(four.ms < 6 * qMax<qint64>(cliMs, 100),
                 qPrintable(QStringLiteral("view %1 ms, file %2 ms").arg(four.ms).arg(cliMs)));
    }

    void aMapBeyondLatin1IsHeldInOneAndAHalfItsSize() {
        // Armored keys one after another, each with a Japanese comment line: every part of the
        // map has characters beyond U+00FF, and the view still holds it in about its UTF-8.
        QString keys = makeKeyring(home_->path(), 4000, "yamada-key.asc");
        Timed shown = mapInDialog(keys, "base64Radio");
        QString cliOut = home_->path() + QStringLiteral("/map.txt");
        mapToFile(keys, cliOut, "armor");
        QFile cli(cliOut);
        QVERIFY(cli.open(QIODevice::ReadOnly));
        QByteArray expected = cli.readAll();
        qInfo("armored keys with Japanese comments: map of %lld bytes shown in the view in %lld "
              "ms; the view holds %lld bytes for it (%.2f per octet of map); finding its last "
              "line from the top %lld ms",
              static_cast<long long>(expected.size()), shown.ms, shown.viewBytes,
              double(shown.viewBytes) / double(expected.size()), shown.findMs);
        QVERIFY(expected.contains("Comment: \xe5\xb1\xb1\xe7\x94\xb0"));
        QCOMPARE(shown.text, shownText(expected));
        QVERIFY2(shown.viewBytes <= expected.size() * 3 / 2,
                 qPrintable(QStringLiteral("%1 bytes held for a map of %2")
                                .arg(shown.viewBytes)
                                .arg(expected.size())));
    }

  private:
    std::unique_ptr<TempConfigHome> home_;
};

QTEST_MAIN(LargeMapTest)
#include "large_map_test.moc"
