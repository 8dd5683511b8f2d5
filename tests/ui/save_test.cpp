// Saving the map: Ctrl+S and "Save As..." on the view's menu write what the view shows, edits
// included, as UTF-8 with "\n" line ends; the file dialog starts beside the mapped file with a
// name made from it; a failed write says why and leaves the view and the old file as they were.
#include <memory>

#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "ui/modal_boxes.h"
#include "ui/results_view.h"
#include "ui/save_map.h"
#include "ui/vevoda_dlg.h"
#include "ui/view_text.h"
#include "ui_test_support.h"

namespace {

// Answers the save dialogs with `answer` and keeps what they were asked.
class SaveFileRecorder {
  public:
    // The handler set here stays in force until the destructor, and `previous_` holds whatever was
    // installed before. Each request is logged, and the reply is whatever `answer` holds when the
    // dialog is asked, so a test can change it between saves.
    SaveFileRecorder() {
        previous_ = setSaveFileHandler([this](const SaveFileRequest& request) {
            requests.append(request);
            return answer;
        });
    }
    // Restores the earlier handler, so a recorder made inside one test does not answer the dialogs
    // of the next one.
    ~SaveFileRecorder() { setSaveFileHandler(previous_); }
    QList<SaveFileRequest> requests;
    QString answer;

  private:
    SaveFileHandler previous_;
};

// A file that cannot be opened reads as "(missing)". A comparison with the expected bytes then
// fails showing that word, not an empty array that could pass for an empty save.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

class SaveTest : public QObject {
    Q_OBJECT

  private slots:
    // Each test function gets a fresh temporary home and a fresh dialog. Waiting until the window
    // is active lets the key clicks that follow reach the view.
    void init() {
        home_ = std::make_unique<TempConfigHome>();
        dialog_ = std::make_unique<CVEVOdaDlg>();
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
        view_ = dialog_->resultsView();
    }
    // The dialog is destroyed first, while the temporary home still exists.
    void cleanup() {
        dialog_.reset();
        home_.reset();
    }

    // The suffix from the last dot onward gives way to "-map.txt": "ring.tar.asc" keeps
    // "ring.tar", a name whose only dot leads it keeps the whole name, and an empty path gives the
    // bare "map.txt".
    void suggestedNames_data() {
        QTest::addColumn<QString>("mapped");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("a key file") << "/home/user/keys/alice-pub.gpg"
                                    << "/home/user/keys/alice-pub-map.txt";
        QTest::newRow("two dots") << "/k/ring.tar.asc"
                                  << "/k/ring.tar-map.txt";
        QTest::newRow("no extension") << "/k/pubring"
                                      << "/k/pubring-map.txt";
        QTest::newRow("a hidden file") << "/k/.key"
                                       << "/k/.key-map.txt";
        QTest::newRow("nothing mapped") << ""
                                        << "map.txt";
    }
    void suggestedNames() {
        QFETCH(QString, mapped);
        QFETCH(QString, suggested);
        QCOMPARE(suggestedMapPath(mapped), suggested);
    }

    void ctrlSWritesTheViewsTextWithItsEdits() {
        // A file with "\r\n" line ends in its map (the opening line), and a non-ASCII path.
        QString mapped = home_->path() + QString::fromUtf8("/Schlüssel.gpg");
        QVERIFY(QFile::copy(fixturePath("keyring.gpg"), mapped));
        control<QLineEdit>(*dialog_, "pathEdit")->setText(mapped);
        readFile(*dialog_);
        view_->setFocus();
        // Ctrl+Home puts the cursor before the opening line, so the typed "checked " becomes the
        // start of the saved text.
        QTest::keyClick(view_, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(view_, QStringLiteral("checked "));

        SaveFileRecorder saves;
        saves.answer = home_->path() + QStringLiteral("/saved.txt");
        QTest::keyClick(view_, Qt::Key_S, Qt::ControlModifier); // the view lets it through
        QCOMPARE(saves.requests.size(), 1);
        // The directory is the mapped file's folder, given with a trailing slash.
        QCOMPARE(saves.requests[0].directory, home_->path() + QLatin1Char('/'));
        QCOMPARE(saves.requests[0].fileName, QString::fromUtf8("Schlüssel-map.txt"));

        QByteArray saved = fileBytes(saves.answer);
        QCOMPARE(QString::fromUtf8(saved), viewText(view_));
        QVERIFY(saved.startsWith("checked Attempting to Open File " + mapped.toUtf8() + "\n"));
        // The map's opening line carried "\r\n", so this shows that the write turns it into a
        // plain "\n".
        QVERIFY(!saved.contains('\r'));
        QVERIFY(saved.endsWith("closing file\n"));
    }

    void saveAsOnTheViewsMenu() {
        // The 19 is the length of the text: 8 + 2 + 8 + 1 characters. The "\r\n" must come out as
        // "\n" in the saved file.
        view_->append("line one\r\nline two\n", 19);
        PopupMenuRecorder menus;
        menus.choose = CMD_SAVE_AS;
        SaveFileRecorder saves;
        saves.answer = home_->path() + QStringLiteral("/menu.txt");
        // The right-click opens the view's popup, and the recorder picks CMD_SAVE_AS from it, the
        // entry with id 38, right after Toggle (37).
        QTest::mouseClick(view_->viewport(), Qt::RightButton);
        QCOMPARE(menus.menus.size(), 1);
        QVERIFY(
            menuToString(menus.menus[0]).endsWith(QLatin1String("Toggle(37) - Save &As...(38)")));
        QCOMPARE(saves.requests.size(), 1);
        QCOMPARE(saves.requests[0].fileName, QStringLiteral("map.txt")); // nothing mapped yet
        QCOMPARE(fileBytes(saves.answer), QByteArray("line one\nline two\n"));

        // Cancelled: nothing is written.
        saves.answer.clear();
        // The same menu choice asks again, so a second request is logged, but the empty answer
        // means no file is named.
        QTest::mouseClick(view_->viewport(), Qt::RightButton);
        QCOMPARE(saves.requests.size(), 2);
    }

    void aFailedWriteSaysWhyAndLosesNothing_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("no such folder") << "/no-such-folder/map.txt";
        // "FILE" is replaced below by the path of a regular file, so the target puts a folder
        // under something that is not a folder.
        QTest::newRow("a file as folder") << "FILE/map.txt";
    }
    void aFailedWriteSaysWhyAndLosesNothing() {
        QFETCH(QString, target);
        QString plainFile = home_->path() + QStringLiteral("/plain");
        QFile plain(plainFile);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("kept");
        plain.close();
        target.replace(QLatin1String("FILE"), plainFile);

        view_->append("the map\n", 8);
        MessageBoxRecorder boxes;
        SaveFileRecorder saves;
        saves.answer = target;
        dialog_->saveAs();
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.boxes[0].text.startsWith(QStringLiteral("The map was not saved to ") +
                                                target + QStringLiteral(": ")),
                 qPrintable(boxes.boxes[0].text));
        // The message must carry some reason after the ": ", not end at the path.
        QVERIFY(boxes.boxes[0].text.size() >
                QStringLiteral("The map was not saved to : ").size() + target.size());
        QCOMPARE(boxes.boxes[0].icon, BoxIcon::Stop);
        QCOMPARE(viewText(view_), QStringLiteral("the map\n"));
        // The plain file still holds "kept", so a failed save changed neither it nor the view.
        QCOMPARE(fileBytes(plainFile), QByteArray("kept"));

        // The next try, somewhere writable, saves the same text.
        saves.answer = home_->path() + QStringLiteral("/second.txt");
        dialog_->saveAs();
        QCOMPARE(fileBytes(saves.answer), QByteArray("the map\n"));
    }

    void anExistingFileIsReplacedWhole() {
        QString target = home_->path() + QStringLiteral("/old.txt");
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old file is far longer than the new text, so a write that only overwrote the start
        // would leave x's behind.
        old.write(QByteArray(10000, 'x'));
        old.close();
        view_->append("short\n", 6);
        SaveFileRecorder saves;
        saves.answer = target;
        dialog_->saveAs();
        QCOMPARE(fileBytes(target), QByteArray("short\n"));
    }

    void aLongTextIsWrittenWholePieceByPiece_data() {
        // The text goes out a million characters at a time: characters that take two, three
        // and four octets in UTF-8 (the last a surrogate pair) across the first border.
        QTest::addColumn<QString>("around");
        QTest::addColumn<bool>("latin1");
        QTest::newRow("ASCII") << "ab" << true;
        QTest::newRow("Latin-1") << "\u00e9\u00ff" << true;
        QTest::newRow("beyond Latin-1") << "\u20ac\u0416" << false;
        QTest::newRow("a surrogate pair") << "\U0001F511" << false;
    }
    void aLongTextIsWrittenWholePieceByPiece() {
        QFETCH(QString, around);
        QFETCH(bool, latin1);
        QString text(qsizetype{1} << 20, QLatin1Char('k'));
        // Replacing at index 2^20 - 1 puts the two UTF-16 units of `around` at indexes 1048575 and
        // 1048576. For the surrogate pair, that puts its two halves on either side of 2^20.
        text.replace((qsizetype{1} << 20) - 1, around.size(), around);
        text += QStringLiteral("\nmore\n");
        ViewText held;
        held.append(text, 0);
        // Only rows whose characters all lie at or below U+00FF expect a Latin-1 store.
        QCOMPARE(held.isLatin1(), latin1);
        const QString path = home_->path() + QStringLiteral("/long.txt");
        QString error;
        QVERIFY(writeMapText(path, held, &error));
        // The whole file is compared with Qt's own UTF-8 encoding of the text. A character broken
        // at a piece border would change the bytes.
        QCOMPARE(fileBytes(path), text.toUtf8());
    }

  private:
    std::unique_ptr<TempConfigHome> home_;
    std::unique_ptr<CVEVOdaDlg> dialog_;
    // This pointer does not own the view; it points into `dialog_` and is valid only between init
    // and cleanup.
    CQORRichEdit* view_ = nullptr;
};

QTEST_MAIN(SaveTest)
#include "save_test.moc"
