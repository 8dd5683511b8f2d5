// The main dialog: start-up from the stored settings, the debug boxes, runs started with
// "&Read File", the browse command, the about box and the layout rules.
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "run/mapping_run.h"
#include "settings/stored_settings.h"
#include "ui/about_dlg.h"
#include "ui/results_view.h"
#include "ui/vevoda_dlg.h"
#include "ui_test_support.h"

using Dialog = std::unique_ptr<CVEVOdaDlg>;

namespace {

// Shows the dialog before handing it back, so its controls have geometry, can take focus and can
// become the active window. The unique_ptr owns the dialog and deletes it when the test's variable
// goes out of scope.
Dialog openDialog() {
    auto dialog = std::make_unique<CVEVOdaDlg>();
    dialog->show();
    return dialog;
}

// Which of the debug boxes are checked, as "A H P I" with "-" for a clear box.
QString debugBoxes(const QWidget& d) {
    // The two arrays are read in parallel, so the output order is fixed as Debug All, Headers,
    // Processing, I/O. For example, a start with only Headers and Processing checked gives "- H P
    // -".
    const char* names[] = {"debugAllBox", "debugHeadersBox", "debugProcessingBox", "debugIoBox"};
    const char* marks[] = {"A", "H", "P", "I"};
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << (control<QCheckBox>(d, names[i])->isChecked() ? marks[i] : "-");
    return out.join(QLatin1Char(' '));
}

// Runs the steps of a table row: "name" clicks a control, "list:N" chooses entry N of the tag
// list, "path:TEXT" types the path.
void perform(CVEVOdaDlg& d, const QStringList& steps) {
    for (const QString& step : steps) {
        // mid(5) drops the five-character prefix, so "list:22" chooses entry 22 of the tag list.
        if (step.startsWith(QLatin1String("list:"))) {
            chooseEntry(control<QComboBox>(d, "tagList"), step.mid(5).toInt());
        } else if (step.startsWith(QLatin1String("path:"))) {
            auto* edit = control<QLineEdit>(d, "pathEdit");
            // The edit is cleared first, so the typed path replaces whatever start-up or an
            // earlier step left there instead of being appended to it.
            edit->clear();
            QTest::keyClicks(edit, step.mid(5));
        } else {
            // Any other step is taken as a control's object name. It is converted to Latin-1
            // because the lookup takes a char pointer.
            clickControl(controlNamed(d, step.toLatin1().constData()));
        }
    }
}

// Must be called before openDialog(), because the dialog reads the stored settings only while it
// starts.
void storeForNextStart(const DialogSettings& settings) {
    storeSettings(settings);
}

} // namespace

class DialogTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls init() before each test function. A fresh temporary config home keeps settings
    // written by one test from reaching the next.
    void init() { home_ = std::make_unique<TempConfigHome>(); }
    // Dropping the pointer destroys the temporary home after each test function.
    void cleanup() { home_.reset(); }

    void firstStartShowsTheDefaults() {
        Dialog d = openDialog();
        // The title ends with the dotted build version, so the comparison builds it the same way.
        QCOMPARE(d->windowTitle(), "VEVoda Packet Mapper " + buildDottedVersion());
        QCOMPARE(control<QLineEdit>(*d, "pathEdit")->text(), QString());
        QVERIFY(control<QRadioButton>(*d, "binaryRadio")->isChecked());
        QVERIFY(control<QRadioButton>(*d, "dump2048Radio")->isChecked());
        // With no stored settings, only Headers and Processing start checked, which matches the
        // mask-3 rows further down.
        QCOMPARE(debugBoxes(*d), QStringLiteral("- H P -"));
        QCOMPARE(control<QComboBox>(*d, "tagList")->currentText(),
                 QStringLiteral("Tag 13  - User ID Packet"));
        // The pattern matches every tag check box. Only tagBox13 may be checked, matching the "Tag
        // 13" entry the list starts on.
        for (QCheckBox* box :
             d->findChildren<QCheckBox*>(QRegularExpression(QStringLiteral("^tagBox")))) {
            QCOMPARE(box->isChecked(), box->objectName() == QLatin1String("tagBox13"));
        }
        // Focus is only meaningful once the window is active, so the test waits for that before
        // comparing the focus widget.
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QCOMPARE(QApplication::focusWidget(), controlNamed(*d, "tagList"));
    }

    void storedOptionsSelectTheControls_data() {
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<int>("dumpIndex");
        QTest::addColumn<QString>("typeRadio");
        QTest::addColumn<QString>("dumpRadio");
        // As the rows show, type index 0 selects the Dynamic button and dump index 1 selects
        // "first 256". Index 3 selects Hex and dump index 2 selects All.
        QTest::newRow("dynamic, first 256") << 0 << 1 << "dynamicRadio"
                                            << "dump256Radio";
        QTest::newRow("hex chars, all") << 3 << 2 << "hexRadio"
                                        << "dumpAllRadio";
        // Values out of range fall back to the first button of each group. Here -1 gives Dynamic
        // and -5 gives the 2048 button, as 7 and 3 do in the next row.
        QTest::newRow("stored 0 or less is the first") << -1 << -5 << "dynamicRadio"
                                                       << "dump2048Radio";
        QTest::newRow("beyond the last button") << 7 << 3 << "dynamicRadio"
                                                << "dump2048Radio";
    }
    void storedOptionsSelectTheControls() {
        QFETCH(int, typeIndex);
        QFETCH(int, dumpIndex);
        QFETCH(QString, typeRadio);
        QFETCH(QString, dumpRadio);
        DialogSettings stored;
        stored.fileTypeIndex = typeIndex;
        stored.dumpIndex = dumpIndex;
        // A path is stored too, to show that the edit is filled from the same settings the radio
        // buttons come from.
        stored.path = u"/srv/keys/exported.asc";
        storeForNextStart(stored);
        Dialog d = openDialog();
        QVERIFY(control<QRadioButton>(*d, typeRadio.toLatin1().constData())->isChecked());
        QVERIFY(control<QRadioButton>(*d, dumpRadio.toLatin1().constData())->isChecked());
        QCOMPARE(control<QLineEdit>(*d, "pathEdit")->text(),
                 QStringLiteral("/srv/keys/exported.asc"));
    }

    void storedDebugOptionIsShown_data() {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("boxes");
        // Traced through the rows, bit value 1 shows Headers, 2 shows Processing and 4 shows I/O.
        // So 3 gives "- H P -" and 6 gives "- - P I".
        QTest::newRow("3") << 3 << "- H P -";
        // Debug All is checked only when all three bits are set (mask 7).
        QTest::newRow("7") << 7 << "A H P I";
        QTest::newRow("0") << 0 << "- - - -";
        QTest::newRow("9") << 9 << "- - - -";
        QTest::newRow("4") << 4 << "- - - I";
        QTest::newRow("6") << 6 << "- - P I";
    }
    void storedDebugOptionIsShown() {
        QFETCH(int, mask);
        QFETCH(QString, boxes);
        DialogSettings stored;
        stored.debugMask = mask;
        storeForNextStart(stored);
        Dialog d = openDialog();
        QCOMPARE(debugBoxes(*d), boxes);
        // The mask the dialog hands on must equal the stored one, not one rebuilt from the boxes.
        QCOMPARE(d->options().debugMask, mask);
    }

    void debugClickRules_data() {
        QTest::addColumn<int>("startMask");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("mask");
        // Debug All follows the other three boxes. Once all three are checked it becomes checked
        // too, giving mask 7.
        QTest::newRow("three boxes one after another check Debug All")
            << 0 << QStringList{"debugHeadersBox", "debugProcessingBox", "debugIoBox"} << "A H P I"
            << 7;
        QTest::newRow("two of three leave Debug All clear")
            << 0 << QStringList{"debugHeadersBox", "debugIoBox"} << "- H - I" << 5;
        // Starting from 7, clearing Processing removes bit 2 and also clears Debug All, which
        // leaves 5 (Headers + I/O).
        QTest::newRow("clearing one of all clears Debug All")
            << 7 << QStringList{"debugProcessingBox"} << "- H - I" << 5;
        QTest::newRow("clearing Debug All clears all")
            << 7 << QStringList{"debugAllBox"} << "- - - -" << 0;
        QTest::newRow("checking Debug All checks all")
            << 3 << QStringList{"debugAllBox"} << "A H P I" << 7;
        // Starting from the default 3, checking I/O completes the set, so Debug All is checked and
        // the mask becomes 7.
        QTest::newRow("I/O completes the default pair")
            << 3 << QStringList{"debugIoBox"} << "A H P I" << 7;
        // Mask 2 has only Processing checked. Clearing it leaves every box clear and a mask of 0.
        QTest::newRow("clearing the last box")
            << 2 << QStringList{"debugProcessingBox"} << "- - - -" << 0;
    }
    void debugClickRules() {
        QFETCH(int, startMask);
        QFETCH(QStringList, clicks);
        QFETCH(QString, boxes);
        QFETCH(int, mask);
        DialogSettings stored;
        stored.debugMask = startMask;
        storeForNextStart(stored);
        Dialog d = openDialog();
        perform(*d, clicks);
        QCOMPARE(debugBoxes(*d), boxes);
        QCOMPARE(d->options().debugMask, mask);
    }

    void readFileMapsAsTheCommandLineDoes_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("cliOptions");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<int>("dumpIndex");
        QTest::addColumn<int>("debugMask");
        QTest::addColumn<uint>("tags");
        // No steps means the start-up defaults. The row expects them to equal binary type, Headers
        // and Processing debug and tag 13 on the command line, stored as type 1, dump 0 and mask
        // 3.
        QTest::newRow("binary keyring with the defaults")
            << "keyring.gpg" << QStringList{}
            << QStringList{"--type", "binary", "--debug", "headers,processing", "--tags", "13"} << 1
            << 0 << 3 << 0x1000u;
        // Debug All is clicked while the default mask is 3, so it checks everything and the stored
        // mask is 7. Entry 22 of the tag list corresponds to "--tags all".
        QTest::newRow("hex text, first 256, all debug, all tags")
            << "keyring.hex" << QStringList{"hexRadio", "dump256Radio", "debugAllBox", "list:22"}
            << QStringList{"--type", "hex", "--dump", "256", "--debug", "all", "--tags", "all"} << 3
            << 1 << 7 << 0x11FFFFFu;
        // Clicking Headers and Processing clears the two default boxes, and clicking I/O then
        // checks it, so the stored mask is 4.
        QTest::newRow("two armored messages, all data, I/O, tags 2 and 14")
            << "two-keys.asc"
            << QStringList{"base64Radio", "dumpAllRadio", "debugHeadersBox", "debugProcessingBox",
                           "debugIoBox",  "list:2",       "tagBox14"}
            << QStringList{"--type", "armor", "--dump", "all", "--debug", "io", "--tags", "2,14"}
            << 2 << 2 << 4 << 0x1002002u;
        // Entry 0 of the tag list corresponds to "--tags none", so the stored tag mask is 0.
        QTest::newRow("dynamic detection of armor, no tags")
            << "secret-key.asc" << QStringList{"dynamicRadio", "list:0"}
            << QStringList{"--type", "dynamic", "--debug", "headers,processing", "--tags", "none"}
            << 0 << 0 << 3 << 0u;
        QTest::newRow("tag 1 and tag 60")
            << "keyring.gpg" << QStringList{"list:1", "tagBox60"}
            << QStringList{"--type", "binary", "--debug", "headers,processing", "--tags", "1,60"}
            << 1 << 0 << 3 << 0x1020001u;
    }
    void readFileMapsAsTheCommandLineDoes() {
        QFETCH(QString, fixture);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, cliOptions);
        QFETCH(int, typeIndex);
        QFETCH(int, dumpIndex);
        QFETCH(int, debugMask);
        QFETCH(uint, tags);
        // Fixture files are looked up by name through the support helper.
        QString path = fixturePath(fixture.toLatin1().constData());

        Dialog d = openDialog();
        perform(*d, steps);
        // The path is typed only after the option steps, and the run is started by clicking "&Read
        // File".
        perform(*d, {QStringLiteral("path:") + path, QStringLiteral("readFileButton")});

        // The reference output comes from the command-line mapper run with the equivalent options
        // and the same path appended last.
        QByteArray expected = cliMap(cliOptions + QStringList{path});
        // These checks make sure the reference run really opened and mapped the file, so an empty
        // or failed command-line run cannot make the comparison pass.
        QVERIFY(expected.startsWith("Attempting to Open File "));
        QVERIFY(expected.contains("*** Packet #3 ***\n") && expected.endsWith("closing file\n"));
        // shownText() puts the command-line bytes in the form the results view displays before the
        // two are compared.
        QCOMPARE(viewText(d->resultsView()), shownText(expected));

        // A successful run writes the current options to the settings, so they are read back here.
        DialogSettings stored = loadSettings();
        QCOMPARE(QString::fromStdU16String(stored.path), path);
        QCOMPARE(stored.fileTypeIndex, typeIndex);
        QCOMPARE(stored.dumpIndex, dumpIndex);
        QCOMPARE(stored.debugMask, debugMask);
        QCOMPARE(stored.selectedTags, static_cast<uint32_t>(tags));
        // A fresh start stores 1 for this option. hostOptionIsStoredBackAsLoaded shows that a
        // loaded 0 is written back as 0.
        QCOMPARE(stored.hostOption, 1);
    }

    void storedOptionsCheckTheOptInBoxes_data() {
        QTest::addColumn<bool>("modern");
        QTest::addColumn<bool>("inflate");
        QTest::newRow("neither") << false << false;
        QTest::newRow("newer formats") << true << false;
        QTest::newRow("compressed contents") << false << true;
        QTest::newRow("both") << true << true;
    }
    void storedOptionsCheckTheOptInBoxes() {
        QFETCH(bool, modern);
        QFETCH(bool, inflate);
        DialogSettings stored;
        stored.modern = modern;
        stored.inflate = inflate;
        storeForNextStart(stored);
        Dialog d = openDialog();
        // Each opt-in box is checked exactly when its stored flag is set, independently of the
        // other box.
        QCOMPARE(control<QCheckBox>(*d, "modernBox")->isChecked(), modern);
        QCOMPARE(control<QCheckBox>(*d, "inflateBox")->isChecked(), inflate);
    }

    void optInBoxesReachTheRunAndAreStored_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("cliOptions");
        QTest::addColumn<bool>("modern");
        QTest::addColumn<bool>("inflate");
        // Each checked box adds its own command-line flag to the options the expected output is
        // built from.
        QTest::newRow("newer formats")
            << QStringList{"modernBox"} << QStringList{"--modern"} << true << false;
        QTest::newRow("compressed contents")
            << QStringList{"inflateBox"} << QStringList{"--inflate"} << false << true;
        QTest::newRow("both") << QStringList{"modernBox", "inflateBox"}
                              << QStringList{"--modern", "--inflate"} << true << true;
        // Two clicks check the box and clear it again, so no flag is added and false is stored.
        QTest::newRow("checked and cleared again")
            << QStringList{"modernBox", "modernBox"} << QStringList{} << false << false;
    }
    void optInBoxesReachTheRunAndAreStored() {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, cliOptions);
        QFETCH(bool, modern);
        QFETCH(bool, inflate);
        QString path = fixturePath("keyring.gpg");
        Dialog d = openDialog();
        perform(*d, clicks);
        perform(*d, {QStringLiteral("path:") + path, QStringLiteral("readFileButton")});
        QByteArray expected =
            cliMap(cliOptions + QStringList{"--type", "binary", "--debug", "headers,processing",
                                            "--tags", "13", path});
        QCOMPARE(viewText(d->resultsView()), shownText(expected));
        DialogSettings stored = loadSettings();
        QCOMPARE(stored.modern, modern);
        QCOMPARE(stored.inflate, inflate);
        // options() must agree with what was stored after the run.
        QCOMPARE(d->options().modern, modern);
        QCOMPARE(d->options().inflate, inflate);
    }

    void optInBoxesFitBesideTheResultsLabel() {
        Dialog d = openDialog();
        const QWidget* label = controlNamed(*d, "resultsLabel");
        const QWidget* view = controlNamed(*d, "resultsView");
        const QWidget* group = controlNamed(*d, "pathGroup");
        QRect modern = controlNamed(*d, "modernBox")->geometry();
        QRect inflate = controlNamed(*d, "inflateBox")->geometry();
        // The expected rectangles are given in template dialog units and converted to pixels by
        // the dialog's own units.
        QCOMPARE(modern, d->units().rect(240, 177, 108, 10));
        QCOMPARE(inflate, d->units().rect(350, 177, 102, 10));
        QCOMPARE(controlNamed(*d, "modernBox")->property("controlId").toInt(), 1070);
        QCOMPARE(controlNamed(*d, "inflateBox")->property("controlId").toInt(), 1071);
        // Each box must stay clear of the results label, the view and the path group, and must not
        // reach past the right edge of the view.
        for (const QRect& box : {modern, inflate}) {
            QVERIFY(!box.intersects(label->geometry()));
            QVERIFY(!box.intersects(view->geometry()));
            QVERIFY(!box.intersects(group->geometry()));
            QVERIFY(box.right() <= view->geometry().right());
        }
        QVERIFY(!modern.intersects(inflate));
        // Their words are shown whole.
        QVERIFY(controlNamed(*d, "modernBox")->sizeHint().width() <= modern.width());
        QVERIFY(controlNamed(*d, "inflateBox")->sizeHint().width() <= inflate.width());
        // At least one opt-in box must be reachable with Tab.
        QVERIFY(controlNamed(*d, "modernBox")->focusPolicy() & Qt::TabFocus);
    }

    void newerFormatsAreNoticedOutsideTheView() {
        Dialog d = openDialog();
        auto* notice = control<QLabel>(*d, "newerNotice");
        // The notice is empty before any run.
        QCOMPARE(notice->text(), QString());
        QString path = fixturePath("keyring.gpg"); // its signatures carry subpacket 33
        perform(*d, {QStringLiteral("path:") + path, QStringLiteral("readFileButton")});
        // After a run without the "Newer OpenPGP" box checked, the notice names that option.
        QCOMPARE(notice->text(), QStringLiteral("Newer formats seen: \"Newer OpenPGP\" maps them"));
        // The notice must fit its width and must not overlap the opt-in box, the label or the
        // view.
        QVERIFY(notice->sizeHint().width() <= notice->width());
        QVERIFY(!notice->geometry().intersects(controlNamed(*d, "modernBox")->geometry()));
        QVERIFY(!notice->geometry().intersects(controlNamed(*d, "resultsLabel")->geometry()));
        QVERIFY(!notice->geometry().intersects(controlNamed(*d, "resultsView")->geometry()));
        // The map in the view is the one of today, without the notice.
        QByteArray expected =
            cliMap({"--type", "binary", "--debug", "headers,processing", "--tags", "13", path});
        QCOMPARE(viewText(d->resultsView()), shownText(expected));

        // With the option, the next run has nothing to tell.
        perform(*d, {"modernBox", "readFileButton"});
        QCOMPARE(notice->text(), QString());
    }

    void pathWithNonAsciiCharacters() {
        // The file lives in the temporary home, so copying the fixture there under a name with
        // German and Cyrillic letters creates a path that really exists.
        QString path = home_->path() + QString::fromUtf8("/Schlüssel ключ.gpg");
        QVERIFY(QFile::copy(fixturePath("keyring.gpg"), path));
        Dialog d = openDialog();
        control<QLineEdit>(*d, "pathEdit")->setText(path); // pasted: keys type only ASCII here
        clickControl(controlNamed(*d, "readFileButton"));
        QByteArray expected =
            cliMap({"--type", "binary", "--debug", "headers,processing", "--tags", "13", path});
        // The command-line output must carry the path as UTF-8, which shows the reference run
        // opened the same file.
        QVERIFY(expected.contains(path.toUtf8()));
        QCOMPARE(viewText(d->resultsView()), shownText(expected));
        // The view must show the name unchanged in its first line.
        QVERIFY(viewText(d->resultsView()).startsWith("Attempting to Open File " + path + "\n"));
        // The name must survive a round trip through the settings, and a second dialog must show
        // it in the path edit.
        QCOMPARE(QString::fromStdU16String(loadSettings().path), path);
        Dialog next = openDialog();
        QCOMPARE(control<QLineEdit>(*next, "pathEdit")->text(), path);
    }

    void runsAccumulateInTheView() {
        Dialog d = openDialog();
        QString path = fixturePath("keyring.gpg");
        // Two clicks start two runs on the same file.
        perform(*d, {QStringLiteral("path:") + path, QStringLiteral("readFileButton"),
                     QStringLiteral("readFileButton")});
        QByteArray once =
            cliMap({"--type", "binary", "--debug", "headers,processing", "--tags", "13", path});
        // The view keeps the first run's text and appends the second, so it shows the single-run
        // output twice.
        QCOMPARE(viewText(d->resultsView()), shownText(once + once));
    }

    void missingFileStoresNothing() {
        // Every field is set to a value that differs from what the run below would store, so any
        // overwrite would show in the comparisons.
        DialogSettings before;
        before.path = u"/srv/keys/old.gpg";
        before.fileTypeIndex = 3;
        before.dumpIndex = 2;
        before.debugMask = 4;
        before.hostOption = 0;
        before.selectedTags = 0x2;
        storeForNextStart(before);

        Dialog d = openDialog();
        QString missing = home_->path() + QStringLiteral("/no-such-file.gpg");
        // The options changed here would all be stored if the run succeeded.
        perform(*d, {"binaryRadio", "dump256Radio", "debugAllBox", "list:22",
                     QStringLiteral("path:") + missing, "readFileButton"});
        // A missing file still produces the command-line mapper's output in the view.
        QCOMPARE(viewText(d->resultsView()),
                 shownText(cliMap({"--type", "binary", "--dump", "256", "--debug", "all", "--tags",
                                   "all", missing})));

        // The settings are unchanged because the run failed.
        DialogSettings after = loadSettings();
        QCOMPARE(after.path, before.path);
        QCOMPARE(after.fileTypeIndex, before.fileTypeIndex);
        QCOMPARE(after.dumpIndex, before.dumpIndex);
        QCOMPARE(after.debugMask, before.debugMask);
        QCOMPARE(after.hostOption, before.hostOption);
        QCOMPARE(after.selectedTags, before.selectedTags);
    }

    void hostOptionIsStoredBackAsLoaded() {
        DialogSettings stored;
        stored.hostOption = 0;
        storeForNextStart(stored);
        Dialog d = openDialog();
        // One successful run writes the settings. It must not replace the loaded 0 with the 1 a
        // fresh start stores.
        perform(*d, {QStringLiteral("path:") + fixturePath("keyring.gpg"), "readFileButton"});
        QCOMPARE(loadSettings().hostOption, 0);
    }

    void overlongPathShowsTheMessageBox() {
        MessageBoxRecorder boxes;
        Dialog d = openDialog();
        // One slash followed by 260 letters gives 261 characters.
        QString path = QStringLiteral("/") + QString(260, QLatin1Char('p'));
        QCOMPARE(path.size(), 261);
        control<QLineEdit>(*d, "pathEdit")->setText(path);
        clickControl(controlNamed(*d, "readFileButton"));
        // Exactly one message box is raised, with the exclamation icon and set topmost.
        QCOMPARE(boxes.boxes.size(), 1);
        const MessageBoxRequest& box = boxes.boxes.first();
        QCOMPARE(box.text, QString::fromLatin1(PATH_TOO_LONG_MESSAGE));
        QCOMPARE(box.caption, QStringLiteral("ui_dialog_test"));
        QCOMPARE(box.icon, BoxIcon::Exclamation);
        QVERIFY(box.topmost);
        // The run is refused before any output: the view stays empty and no settings file is
        // written.
        QCOMPARE(viewText(d->resultsView()), QString());
        QVERIFY(!QFile::exists(home_->path() + QStringLiteral("/VEVoda/registry.reg")));
    }

    void enterStartsARunAndDoneStoresNothing() {
        Dialog d = openDialog();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QString path = fixturePath("keyring.gpg");
        auto* edit = control<QLineEdit>(*d, "pathEdit");
        edit->setFocus();
        // QTest::keyClicks types the path into the focused edit, and Return then acts like "&Read
        // File".
        QTest::keyClicks(edit, path);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(viewText(d->resultsView()).startsWith(QStringLiteral("Attempting to Open File ")));
        // A successful run stores the settings, including the default binary type as index 1.
        QCOMPARE(loadSettings().fileTypeIndex, 1);

        // Options changed after the last run are gone at the next start.
        perform(*d, {"hexRadio", "debugAllBox", "list:0"});
        clickControl(controlNamed(*d, "doneButton"));
        QVERIFY(!d->isVisible());
        // "&Done" hides the dialog and sets a rejected result.
        QCOMPARE(d->result(), int(QDialog::Rejected));
        Dialog next = openDialog();
        // The next start shows the options of the last run: binary type, the default debug boxes,
        // tag list entry 13 and the path.
        QVERIFY(control<QRadioButton>(*next, "binaryRadio")->isChecked());
        QCOMPARE(debugBoxes(*next), QStringLiteral("- H P -"));
        QCOMPARE(control<QComboBox>(*next, "tagList")->currentIndex(), 13);
        QCOMPARE(control<QLineEdit>(*next, "pathEdit")->text(), path);
    }

    void escapeClosesTheDialog() {
        Dialog d = openDialog();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        // Escape is sent to the tag list, which has the focus at start-up, and it closes the
        // dialog.
        QTest::keyClick(controlNamed(*d, "tagList"), Qt::Key_Escape);
        QVERIFY(!d->isVisible());
    }

    void browse_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("shown");
        // The directory handed to the file dialog is the typed path up to and including its last
        // slash. A non-empty choice replaces the path.
        QTest::newRow("chosen file replaces the path") << "/srv/keys/old.gpg"
                                                       << "/srv/keys/new.asc"
                                                       << "/srv/keys/"
                                                       << "/srv/keys/new.asc";
        // An empty string from the handler stands for Cancel, so the typed path stays.
        QTest::newRow("cancel leaves the path") << "/srv/keys/old.gpg"
                                                << ""
                                                << "/srv/keys/"
                                                << "/srv/keys/old.gpg";
        // A path without a slash gives an empty directory, so the file dialog uses its default
        // folder.
        QTest::newRow("no directory part: the default folder") << "old.gpg"
                                                               << ""
                                                               << ""
                                                               << "old.gpg";
        // With an empty path, the directory is empty and the choice is still taken.
        QTest::newRow("empty path") << ""
                                    << "/tmp/x.pgp"
                                    << ""
                                    << "/tmp/x.pgp";
    }
    void browse() {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QFETCH(QString, directory);
        QFETCH(QString, shown);
        QList<OpenFileRequest> asked;
        // The handler replaces the system file dialog. It records each request and returns the
        // row's choice. The previous handler is put back once the click is done, so other tests
        // are unaffected.
        OpenFileHandler previous = setOpenFileHandler([&](const OpenFileRequest& r) {
            asked.append(r);
            return chosen;
        });
        Dialog d = openDialog();
        control<QLineEdit>(*d, "pathEdit")->setText(typed);
        clickControl(controlNamed(*d, "browseButton"));
        setOpenFileHandler(previous);

        // A single click must ask exactly once, with the dialog as parent and the typed text as
        // file name.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].parent, d.get());
        QCOMPARE(asked[0].directory, directory);
        QCOMPARE(asked[0].fileName, typed);
        // The filter list and its order are part of the request.
        QCOMPARE(asked[0].filters, (QStringList{"All PGP Files(*.pgp *.asc)", "PGP Files(*.pgp)",
                                                "Armor(*.asc)", "All(*)"}));
        QCOMPARE(control<QLineEdit>(*d, "pathEdit")->text(), shown);
        // Browsing changes only the edit. It writes no settings file.
        QVERIFY(!QFile::exists(home_->path() + QStringLiteral("/VEVoda/registry.reg")));
    }

    // A push button with the focus takes Enter: "&Done" closes, "..." browses.
    void enterPressesTheFocusedButton() {
        {
            Dialog d = openDialog();
            QVERIFY(QTest::qWaitForWindowActive(d.get()));
            QWidget* done = controlNamed(*d, "doneButton");
            done->setFocus();
            // Return on the focused "&Done" closes the dialog without starting a run.
            QTest::keyClick(done, Qt::Key_Return);
            QVERIFY(!d->isVisible());
            QCOMPARE(viewText(d->resultsView()), QString());
        }
        {
            int asked = 0;
            // This handler counts requests and returns an empty string, which leaves the path as
            // it is.
            OpenFileHandler previous = setOpenFileHandler([&](const OpenFileRequest&) {
                ++asked;
                return QString();
            });
            Dialog d = openDialog();
            QVERIFY(QTest::qWaitForWindowActive(d.get()));
            QWidget* browse = controlNamed(*d, "browseButton");
            browse->setFocus();
            // Return on the focused "..." opens the file dialog once and starts no run, so the
            // view stays empty.
            QTest::keyClick(browse, Qt::Key_Return);
            setOpenFileHandler(previous);
            QCOMPARE(asked, 1);
            QCOMPARE(viewText(d->resultsView()), QString());
        }
    }

    void aboutBoxFromTheMenuAndF1() {
        QStringList seen;
        // The recorder runs this callback for each modal dialog opened. The cast assumes the only
        // modal dialog here is the about box. Its four texts are collected, once per opening.
        ModalDialogRecorder modal([&seen](QDialog& box) {
            auto& about = static_cast<CAboutDlg&>(box);
            seen << about.windowTitle() << about.productLabel()->text()
                 << about.versionLabel()->text() << about.legalLabel()->text();
        });
        PopupMenuRecorder menus;
        // The popup recorder answers the menu by choosing the about entry, which opens the about
        // box.
        menus.choose = IDM_ABOUTBOX;
        Dialog d = openDialog();

        QPoint surface(2, 2); // the dialog itself, outside its controls
        QCOMPARE(d->childAt(surface), nullptr);
        // The position is on the dialog's own surface, so the context menu request goes to the
        // dialog rather than to a control.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, surface, d->mapToGlobal(surface));
        QApplication::sendEvent(d.get(), &rightClick);
        QCOMPARE(menus.menus.size(), 1);
        // The menu holds a single entry.
        QCOMPARE(menuToString(menus.menus[0]), QStringLiteral("&About VEVOda...(16)"));
        QCOMPARE(modal.count, 1);

        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        // F1 on the focused tag list opens the about box a second time, as the menu did.
        QTest::keyClick(controlNamed(*d, "tagList"), Qt::Key_F1);
        QCOMPARE(modal.count, 2);
        QStringList once{"About VEVOda", "VEVOda", "Version: " + buildDottedVersion(),
                         "Copyright (C) LYN. All rights reserved."};
        // Both openings must show identical texts.
        QCOMPARE(seen, once + once);
    }

    void opensAtTheTemplateSizeOnceFramed() {
        Dialog d = openDialog();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        // The client area is the template's, unless the whole window's minimum asks more.
        QCOMPARE(d->size(), d->units().size(459, 428).expandedTo(d->minimumClientSize()));
        // The minimum size the window enforces is the computed minimum client size.
        QCOMPARE(d->minimumSize(), d->minimumClientSize());
    }

    void windowCannotBeMadeSmallerThanItsMinimum() {
        Dialog d = openDialog();
        // The minimum is for the whole window: the frame's part is taken off the client area.
        QSize frame = d->frameGeometry().size() - d->size();
        // A whole-window minimum of 470 × 452 units, less the frame, gives the minimum client
        // size.
        QCOMPARE(d->minimumClientSize(), d->units().size(470, 452) - frame);
        // A request below the minimum is raised to the minimum, which is still at least the
        // template size.
        d->resize(200, 150);
        QCOMPARE(d->size(), d->minimumClientSize());
        QVERIFY(d->width() >= d->units().x(459) && d->height() >= d->units().y(428));
    }

    void resizeMovesOnlyTheBottomRow_data() {
        QTest::addColumn<int>("wider");
        QTest::addColumn<int>("taller");
        // The rows grow from the minimum by zero, by a large amount, and by an odd width so the
        // centring below has to round.
        QTest::newRow("minimum") << 0 << 0;
        QTest::newRow("wider and taller") << 240 << 130;
        QTest::newRow("odd width") << 33 << 1;
    }
    void resizeMovesOnlyTheBottomRow() {
        QFETCH(int, wider);
        QFETCH(int, taller);
        Dialog d = openDialog();
        const DialogUnits& u = d->units();
        QList<QWidget*> fixed;
        QList<QRect> before;
        // Only direct children are collected. The four skipped ids belong to controls allowed to
        // move; every other control's geometry is recorded before the resize.
        for (QWidget* w : d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            int id = w->property("controlId").toInt();
            if (w->isWindow() || id == 1013 || id == 1025 || id == 1 || id == 2)
                continue;
            fixed << w;
            before << w->geometry();
        }
        // This guards against a lookup that finds nothing, which would make the final loop pass
        // trivially.
        QVERIFY(fixed.size() > 40);

        // Sizes are counted from the minimum, so no row can be clamped.
        QSize size = d->minimumClientSize() + QSize(wider, taller);
        d->resize(size);
        QCOMPARE(d->size(), size);
        const int W = size.width(), H = size.height();

        QRect view = controlNamed(*d, "resultsView")->geometry();
        // The view starts 188 units down with a 7-unit margin on each side and leaves 38 units
        // below for the separator and buttons. Its width is W − 2·x(7).
        QCOMPARE(view, QRect(u.x(7), u.y(188), W - 2 * u.x(7), H - u.y(188) - u.y(38)));
        QRect line = controlNamed(*d, "separatorLine")->geometry();
        // The separator starts just below the view's bottom edge and spans the width less 14
        // units.
        int lineTop = view.y() + view.height() + u.x(4);
        QCOMPARE(line.topLeft(), QPoint(u.x(7), lineTop));
        QCOMPARE(line.width(), W - u.x(14));
        QRect read = controlNamed(*d, "readFileButton")->geometry();
        QCOMPARE(read.size(), u.size(105, 19));
        // "&Read File" keeps its size and is centred with integer division: its left edge is W/2 −
        // width/2, so an odd width rounds down.
        QCOMPARE(read.topLeft(), QPoint(W / 2 - read.width() / 2, lineTop + u.x(7)));
        QRect done = controlNamed(*d, "doneButton")->geometry();
        QCOMPARE(done.size(), u.size(50, 14));
        // "&Done" keeps a 7-unit right margin and sits 12 units below the separator.
        QCOMPARE(done.topLeft(), QPoint(W - done.width() - u.x(7), lineTop + u.y(12)));
        QVERIFY(read.y() > line.y() && done.y() > line.y());
        // All buttons stay inside the client area.
        QVERIFY(done.right() < W && read.bottom() < H && done.bottom() < H);

        // All the other controls keep exactly the positions they had before the resize.
        for (int i = 0; i < fixed.size(); ++i)
            QCOMPARE(fixed[i]->geometry(), before[i]);
    }

    void controlsKeepTheirIdsAndTemplatePositions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::addColumn<QRect>("units");
        // Each row gives a control's id and its template rectangle in dialog units.
        QTest::newRow("type group") << "typeGroup" << 1003 << QRect(7, 7, 118, 69);
        QTest::newRow("Binary Data") << "binaryRadio" << 1004 << QRect(14, 33, 91, 10);
        QTest::newRow("Only Dump first 256") << "dump256Radio" << 1008 << QRect(15, 105, 79, 10);
        QTest::newRow("Tag 14") << "tagBox14" << 1046 << QRect(408, 62, 38, 10);
        QTest::newRow("Tag 60") << "tagBox60" << 1050 << QRect(275, 83, 38, 10);
        QTest::newRow("I/O") << "debugIoBox" << 1020 << QRect(408, 116, 27, 10);
        QTest::newRow("path edit") << "pathEdit" << 1023 << QRect(60, 153, 354, 12);
        QTest::newRow("browse") << "browseButton" << 1024 << QRect(419, 152, 13, 14);
    }
    void controlsKeepTheirIdsAndTemplatePositions() {
        QFETCH(QString, name);
        QFETCH(int, id);
        QFETCH(QRect, units);
        Dialog d = openDialog();
        QWidget* c = controlNamed(*d, name.toLatin1().constData());
        // The id is read from the "controlId" property the dialog sets on each control.
        QCOMPARE(c->property("controlId").toInt(), id);
        QCOMPARE(c->geometry(),
                 d->units().rect(units.x(), units.y(), units.width(), units.height()));
    }

    void tabStops() {
        Dialog d = openDialog();
        // Radio buttons and labels must not take Tab focus.
        for (QRadioButton* radio : d->findChildren<QRadioButton*>())
            QVERIFY(!(radio->focusPolicy() & Qt::TabFocus));
        for (QLabel* label : d->findChildren<QLabel*>())
            QVERIFY(!(label->focusPolicy() & Qt::TabFocus));
        // The listed controls must be Tab stops.
        for (const char* name : {"tagList", "tagBox1", "debugAllBox", "pathEdit", "browseButton",
                                 "resultsView", "readFileButton", "doneButton"})
            QVERIFY(controlNamed(*d, name)->focusPolicy() & Qt::TabFocus);
    }

    // A settings file that is not understood is kept as it is; the user is told once.
    void aDamagedSettingsFileIsKeptAndToldOnce() {
        const QString file = home_->path() + QStringLiteral("/VEVoda/registry.reg");
        QVERIFY(QDir().mkpath(home_->path() + QStringLiteral("/VEVoda")));
        // The first three lines can be read and set a type value. The fourth line is not
        // understood.
        const QByteArray damaged("Windows Registry Editor Version 5.00\n"
                                 "[HKEY_CURRENT_USER\\SOFTWARE\\LYN\\VEVoda]\n"
                                 "\"TypeOption\"=dword:00000004\n"
                                 "not a value\n");
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(damaged);
        }
        MessageBoxRecorder boxes;
        Dialog d = openDialog();
        // Opening the dialog raises one box naming the file and the line that is not understood.
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().text,
                 QStringLiteral("The settings file \"") + file +
                     QStringLiteral("\" is left as it is, and the settings are not saved: line 4 "
                                    "is not understood."));
        QCOMPARE(boxes.boxes.first().icon, BoxIcon::Exclamation);
        QVERIFY(control<QRadioButton>(*d, "hexRadio")->isChecked()); // what could be read

        // Two runs, each of which would normally store the settings.
        perform(*d, {QStringLiteral("path:") + fixturePath("keyring.gpg"), "readFileButton"});
        perform(*d, {"readFileButton"});
        // No further box appears after the runs.
        QCOMPARE(boxes.boxes.size(), 1);
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        // The file still holds the original bytes, so nothing was written over it.
        QCOMPARE(in.readAll(), damaged);
    }

  private:
    // Created in init() and destroyed in cleanup() for each test.
    std::unique_ptr<TempConfigHome> home_;
};

// QTEST_MAIN supplies main(), which creates the application and runs every private slot of
// DialogTest as a test.
QTEST_MAIN(DialogTest)
#include "dialog_test.moc"
