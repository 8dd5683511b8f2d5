// Opening files without the file dialog: a file dropped on the window, a file named on the
// command line, and --help and --version answered without a window.
#include <memory>

#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QUrl>

#include "ui/command_line.h"
#include "ui/results_view.h"
#include "ui/vevoda_dlg.h"
#include "ui_test_support.h"

// Lets the Action enum be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(DialogCommandLine::Action)

namespace {

// The mapper options that match the dialog's settings when a test stores no others; tests add the
// file path and pass the list to cliMap to get the expected text.
const QStringList STORED_DEFAULTS = {"--type", "binary", "--debug", "headers,processing",
                                     "--tags", "13"};

// Drags `urls` onto `target` and drops them there; returns whether the drop was taken.
bool dropOn(QWidget* target, const QList<QUrl>& urls) {
    // Both events point to this local mime data; it outlives them because sendEvent delivers each
    // event before returning.
    QMimeData data;
    data.setUrls(urls);
    QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // As in a real drag, the drop is sent only when the enter event was accepted, and a refusal at
    // entry counts as a refused drop.
    if (!enter.isAccepted())
        return false;
    // QDropEvent takes its position as a QPointF.
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

class OpenFileTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { home_ = std::make_unique<TempConfigHome>(); }
    void cleanup() { home_.reset(); }

    void aFileDroppedOnTheWindowIsMapped_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("on the results view") << "resultsView";
        QTest::newRow("on File Name") << "pathEdit";
        QTest::newRow("on the tag list") << "tagList";
    }
    void aFileDroppedOnTheWindowIsMapped() {
        QFETCH(QString, target);
        CVEVOdaDlg d;
        d.show();
        QString path = fixturePath("keyring.gpg");
        // Each row drops the fixture on a different control; wherever it lands, the path must show
        // in File Name and the run must give the same map as the command-line mapper with the
        // default options.
        QVERIFY(
            dropOn(controlNamed(d, target.toLatin1().constData()), {QUrl::fromLocalFile(path)}));
        QCOMPARE(control<QLineEdit>(d, "pathEdit")->text(), path);
        QVERIFY(waitForRun(d));
        QCOMPARE(viewText(d.resultsView()), shownText(cliMap(STORED_DEFAULTS + QStringList{path})));
    }

    void dropsThatAreNotALocalFileAreRefused() {
        CVEVOdaDlg d;
        d.show();
        // A text set beforehand shows whether a refused drop changed the path.
        control<QLineEdit>(d, "pathEdit")->setText(QStringLiteral("kept"));
        // A web address is not a local file, and an empty URL list names no file at all; both must
        // be refused.
        QVERIFY(!dropOn(d.resultsView(), {QUrl(QStringLiteral("https://example.org/key.asc"))}));
        QVERIFY(!dropOn(d.resultsView(), {}));
        QCOMPARE(control<QLineEdit>(d, "pathEdit")->text(), QStringLiteral("kept"));
        QVERIFY(!d.isRunning());
    }

    void aFileNamedOnTheCommandLineIsMappedOnceShown() {
        // The stored options apply: Hex Chars and all tags from the last session.
        DialogSettings stored;
        stored.fileTypeIndex = 3;
        stored.selectedTags = 0x1FFFF;
        // With debugMask 0, the expected command line carries no --debug option.
        stored.debugMask = 0;
        storeSettings(stored);
        QString path = fixturePath("keyring.hex");
        CVEVOdaDlg d;
        // mapWhenShown only records the path: before show nothing runs and the view stays empty.
        d.mapWhenShown(path);
        QVERIFY(!d.isRunning());
        QCOMPARE(viewText(d.resultsView()), QString());
        d.show();
        // Waits until the run has started or has already produced text, so that waitForRun is not
        // called before there is a run.
        QTRY_VERIFY(d.isRunning() || !viewText(d.resultsView()).isEmpty());
        QVERIFY(waitForRun(d));
        QCOMPARE(viewText(d.resultsView()),
                 shownText(cliMap({"--type", "hex", "--tags", "all", path})));
        // Once only: showing the window again maps nothing more.
        QString once = viewText(d.resultsView());
        d.hide();
        d.show();
        // The short wait gives a second run time to begin, if the second show started one, before
        // the text is compared.
        QTest::qWait(50);
        QVERIFY(waitForRun(d));
        QCOMPARE(viewText(d.resultsView()), once);
    }

    void commandLines_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<DialogCommandLine::Action>("action");
        QTest::addColumn<QString>("file");
        using A = DialogCommandLine::Action;
        // "--" ends the options, so a "--help" after it is a file; a lone "-" is a file; a second
        // file or an unknown option is bad usage; -h wins even after a file.
        QTest::newRow("nothing") << QStringList{} << A::Open << "";
        QTest::newRow("a file") << QStringList{"keys.gpg"} << A::Open << "keys.gpg";
        QTest::newRow("help") << QStringList{"--help"} << A::Help << "";
        QTest::newRow("-h after a file") << QStringList{"keys.gpg", "-h"} << A::Help << "";
        QTest::newRow("version") << QStringList{"--version"} << A::Version << "";
        QTest::newRow("unknown option") << QStringList{"--tags"} << A::BadUsage << "";
        QTest::newRow("two files") << QStringList{"a.gpg", "b.gpg"} << A::BadUsage << "";
        QTest::newRow("a file named like an option")
            << QStringList{"--", "--help"} << A::Open << "--help";
        QTest::newRow("a lone dash is a file") << QStringList{"-"} << A::Open << "-";
    }
    void commandLines() {
        QFETCH(QStringList, arguments);
        QFETCH(DialogCommandLine::Action, action);
        QFETCH(QString, file);
        // owned holds the strings for the whole call and is filled completely before argv takes
        // pointers into it, so no later push_back can move the characters those pointers refer to.
        std::vector<std::string> owned = {"vevoda"};
        for (const QString& a : arguments)
            owned.push_back(a.toStdString());
        std::vector<const char*> argv;
        for (const std::string& a : owned)
            argv.push_back(a.c_str());
        DialogCommandLine line = parseDialogCommandLine(static_cast<int>(argv.size()), argv.data());
        QCOMPARE(line.action, action);
        // The file is checked only for Open; the other actions carry none.
        if (action == DialogCommandLine::Action::Open)
            QCOMPARE(QString::fromStdString(line.file), file);
    }

    void helpAndVersionAnswerWithoutAWindow_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("start");
        QTest::newRow("--help") << "--help"
                                << "usage: vevoda [FILE]\n";
        QTest::newRow("--version") << "--version"
                                   << "vevoda " VEVODA_TEST_VERSION "\n";
    }
    void helpAndVersionAnswerWithoutAWindow() {
        QFETCH(QString, option);
        QFETCH(QString, start);
        // No display and no platform plugin: starting Qt would fail here.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VEVODA_DIALOG_PATH), {option});
        QVERIFY(p.waitForFinished(10000));
        // A normal exit with code 0, the answer on standard output and nothing on standard error
        // show that the option was handled before any Qt start-up.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).startsWith(start));
        QCOMPARE(p.readAllStandardError(), QByteArray());
    }

    void aBadCommandLineSaysSoOnStandardError() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With the offscreen platform Qt can start without a display, so any failure seen comes
        // from the command line.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VEVODA_DIALOG_PATH), {"--bogus"});
        QVERIFY(p.waitForFinished(10000));
        // Bad usage exits with 2, prints the complaint followed by the usage on standard error,
        // and writes nothing to standard output.
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().contains("vevoda: unknown option --bogus\nusage:"));
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
    }

  private:
    std::unique_ptr<TempConfigHome> home_;
};

QTEST_MAIN(OpenFileTest)
#include "open_file_test.moc"
