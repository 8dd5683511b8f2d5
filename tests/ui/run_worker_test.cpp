// Runs on their own thread: the dialog keeps turning its event loop while a slow source
// yields its lines, a cancel ends the map with its line, closing the window ends a run that
// waits on a FIFO, and the text is the same as that of a run on the dialog's own thread.
#include <atomic>
#include <csignal>
#include <memory>
#include <thread>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "run/mapping_run.h"
#include "ui/results_view.h"
#include "ui/vevoda_dlg.h"
#include "ui_test_support.h"

namespace {

QByteArray fixtureBytes(const char* name) {
    QFile f(fixturePath(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", name);
    return f.readAll();
}

// A slow source: a FIFO whose writer hands out the armored fixture a line at a time, a
// millisecond apart, `rounds` times (or until stopped when rounds is 0).
class SlowWriter {
  public:
    SlowWriter(const QString& path, int rounds) : path_(path.toStdString()) {
        if (mkfifo(path_.c_str(), 0600) != 0)
            qFatal("mkfifo failed");
        QList<QByteArray> lines = fixtureBytes("two-keys.asc").split('\n');
        if (lines.last().isEmpty())
            lines.removeLast();
        thread_ = std::thread([this, lines, rounds] {
            FILE* f = fopen(path_.c_str(), "w");
            if (f == nullptr)
                return;
            for (int round = 0; (rounds == 0 || round < rounds) && !stop_; ++round) {
                for (const QByteArray& line : lines) {
                    if (stop_ || fputs((line + '\n').constData(), f) < 0 || fflush(f) != 0)
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            fclose(f);
        });
    }
    ~SlowWriter() {
        stop_ = true;
        // A writer still waiting for a reader is let through by one that opens and goes.
        int reader = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        thread_.join();
        if (reader >= 0)
            close(reader);
    }

  private:
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::unique_ptr<CVEVOdaDlg> dialogFor(const QString& path, const char* typeRadio) {
    auto d = std::make_unique<CVEVOdaDlg>();
    d->show();
    clickControl(controlNamed(*d, typeRadio));
    control<QLineEdit>(*d, "pathEdit")->setText(path);
    return d;
}

// The text's last line, without its line break.
QString lastLine(const QString& text) {
    qsizetype end = text.endsWith(QLatin1Char('\n')) ? text.size() - 1 : text.size();
    qsizetype start = text.lastIndexOf(QLatin1Char('\n'), end - 1) + 1;
    return text.mid(start, end - start);
}

// Counts the turns of the event loop while it lives, and the longest wait between two.
struct LoopTurns {
    LoopTurns() {
        timer.setInterval(5);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            ++turns;
            longestMs = qMax(longestMs, since.restart());
        });
        since.start();
        timer.start();
    }
    // The loop kept turning: never half a second without a turn (the machine may be busy).
    bool answered() const { return turns >= 5 && qMax(longestMs, since.elapsed()) < 500; }
    QTimer timer;
    QElapsedTimer since;
    int turns = 0;
    qint64 longestMs = 0;
};

} // namespace

class RunWorkerTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { signal(SIGPIPE, SIG_IGN); } // a cancelled run stops reading the FIFO
    void init() { home_ = std::make_unique<TempConfigHome>(); }
    void cleanup() { home_.reset(); }

    void aSlowSourceLeavesTheDialogAnsweringAndEscapeCancels() {
        QString path = home_->path() + QStringLiteral("/slow.asc");
        SlowWriter writer(path, 0);
        auto d = dialogFor(path, "base64Radio");
        auto* button = control<QPushButton>(*d, "readFileButton");
        LoopTurns loop;
        clickControl(button);
        QVERIFY(d->isRunning());
        QCOMPARE(button->text(), QStringLiteral("&Cancel"));

        // The map grows in the view while the source goes on, line after line.
        QTest::qWait(700);
        QVERIFY(d->isRunning());
        QVERIFY2(loop.answered(), qPrintable(QString::number(loop.longestMs)));
        QString early = viewText(d->resultsView());
        QVERIFY(early.startsWith(QStringLiteral("Attempting to Open File ") + path + "\n"));
        QVERIFY(early.contains(QStringLiteral("*** Packet #1 ***")));
        // After half a second the progress shows: a FIFO has no size, so only the octets read.
        auto* progress = control<QProgressBar>(*d, "runProgress");
        QTRY_VERIFY(progress->isVisible());
        QVERIFY(progress->format().endsWith(QLatin1String(" octets")));

        // Escape cancels, even where the view keeps every other key.
        d->resultsView()->setFocus();
        QTest::keyClick(d->resultsView(), Qt::Key_Escape);
        QVERIFY(waitForRun(*d, 5000));
        QVERIFY(d->isVisible());
        QString text = viewText(d->resultsView());
        QVERIFY(text.startsWith(early));
        QVERIFY2(text.endsWith(QLatin1String("\nclosing file\n") + lastLine(text) + "\n"),
                 qPrintable(text.right(300)));
        QVERIFY2(lastLine(text).startsWith(QLatin1String("run cancelled by the user after ")),
                 qPrintable(lastLine(text)));
        QCOMPARE(button->text(), QStringLiteral("&Read File"));
        QVERIFY(!progress->isVisible());
        // With no run going, Escape closes the dialog as before.
        QTest::keyClick(controlNamed(*d, "pathEdit"), Qt::Key_Escape);
        QVERIFY(!d->isVisible());
    }

    void theThreadedMapEqualsTheDirectRun() {
        QString path = home_->path() + QStringLiteral("/slow.asc");
        SlowWriter writer(path, 6);
        auto d = dialogFor(path, "base64Radio");
        readFile(*d);

        // The same octets from a plain file, mapped on this thread with no control at all.
        QString plain = home_->path() + QStringLiteral("/plain.asc");
        QFile out(plain);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QByteArray lines = fixtureBytes("two-keys.asc");
        if (!lines.endsWith('\n'))
            lines += '\n';
        for (int i = 0; i < 6; ++i)
            out.write(lines);
        out.close();
        RunRequest request;
        request.path = plain.toStdString();
        request.fileTypeIndex = 2;
        request.debugHeaders = request.debugProcessing = true;
        request.tagSet = 0x1000;
        StringSink sink;
        QCOMPARE(runMapping(request, sink, RunHooks{}), RunEnd::Clean);
        QByteArray expected = QByteArray::fromStdString(sink.text());
        expected.replace(plain.toUtf8(), path.toUtf8());
        QCOMPARE(expected.count("*** Packet #1 ***"), 12); // two armored keys in each copy
        QCOMPARE(viewText(d->resultsView()), shownText(expected));
    }

    void aFifoWithoutWriterCanBeCancelled() {
        QString path = home_->path() + QStringLiteral("/nobody.gpg");
        QVERIFY(mkfifo(path.toLocal8Bit().constData(), 0600) == 0);
        auto d = dialogFor(path, "dynamicRadio");
        LoopTurns loop;
        clickControl(controlNamed(*d, "readFileButton"));
        QTest::qWait(300);
        QVERIFY(d->isRunning()); // its open waits for a writer that never comes
        QVERIFY2(loop.answered(), qPrintable(QString::number(loop.longestMs)));
        clickControl(controlNamed(*d, "readFileButton")); // now "Cancel"
        QVERIFY(waitForRun(*d, 3000));
        QCOMPARE(lastLine(viewText(d->resultsView())),
                 QStringLiteral("run cancelled by the user after 0 octets of the file"));
    }

    void closingTheWindowEndsARunThatWaits() {
        QString path = home_->path() + QStringLiteral("/nobody.gpg");
        QVERIFY(mkfifo(path.toLocal8Bit().constData(), 0600) == 0);
        auto d = dialogFor(path, "binaryRadio");
        clickControl(controlNamed(*d, "readFileButton"));
        QTest::qWait(100);
        QVERIFY(d->isRunning());
        QElapsedTimer closing;
        closing.start();
        QVERIFY(d->close());
        QVERIFY(!d->isVisible());
        QVERIFY(!d->isRunning());
        QVERIFY2(closing.elapsed() < 2000, qPrintable(QString::number(closing.elapsed())));
    }

    void anEndlessDeviceIsCancelled() {
        // Hex records from /dev/zero: lines of NULs without end and without output.
        auto d = dialogFor(QStringLiteral("/dev/zero"), "hexRadio");
        clickControl(controlNamed(*d, "readFileButton"));
        QTest::qWait(300);
        QVERIFY(d->isRunning());
        QTest::keyClick(controlNamed(*d, "pathEdit"), Qt::Key_Escape);
        QVERIFY(waitForRun(*d, 3000));
        QVERIFY(d->isVisible());
        QVERIFY(lastLine(viewText(d->resultsView()))
                    .startsWith(QLatin1String("run cancelled by the user after ")));
    }

    void aMapPastTheViewsLimitStopsWithItsLine() {
        // Blank lines read as armor: every one adds a line to the map, without end.
        auto d = dialogFor(QStringLiteral("/dev/zero"), "base64Radio");
        d->setMapLimit(1 << 20);
        readFile(*d);
        QString text = viewText(d->resultsView());
        QVERIFY(text.size() <= (1 << 20) + 200);
        QVERIFY(text.size() > (1 << 20) - 1024);
        QVERIFY2(lastLine(text).startsWith(QLatin1String(
                     "map stopped at the results view's limit of 1 MB: the file left out from "
                     "octet ")),
                 qPrintable(lastLine(text)));
    }

  private:
    std::unique_ptr<TempConfigHome> home_;
};

QTEST_MAIN(RunWorkerTest)
#include "run_worker_test.moc"
