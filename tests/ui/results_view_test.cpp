// The results view: appending at the end, the colour schemes, the fonts, the context menu
// and its commands, and the keys it keeps.
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include "ui/results_view.h"
#include "ui/vevoda_dlg.h"
#include "ui_test_support.h"

namespace {

const QColor OLD_LACE(253, 245, 230);

void append(CQORRichEdit& view, const QByteArray& bytes) {
    view.append(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Whether every character of the view has these text and background colours.
bool allTextIn(const CQORRichEdit& view, const QColor& text, const QColor& background) {
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat f = it.fragment().charFormat();
            if (f.foreground().color() != text || f.background().color() != background)
                return false;
        }
    }
    return true;
}

QString rightClickMenu(CQORRichEdit& view, int choose = 0) {
    PopupMenuRecorder menus;
    menus.choose = choose;
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, QPoint(20, 20));
    return menus.menus.size() == 1 ? menuToString(menus.menus[0]) : QStringLiteral("no menu");
}

void selectRange(CQORRichEdit& view, int from, int to) {
    QTextCursor c(view.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    view.setTextCursor(c);
}

const char* const FONT_MENU_SMALL_COURIER =
    "Font Menu[Large Font(27) Medium Font(28) Small Font(29)* - Lucida(33) Courier(32)* "
    "Fixed(31) MS Default(34) Arial(30)]";

} // namespace

class ResultsViewTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        home_ = std::make_unique<TempConfigHome>();
        QApplication::clipboard()->clear();
        view_ = std::make_unique<CQORRichEdit>();
        view_->resize(500, 300);
        view_->show();
        view_->bind();
        QCoreApplication::processEvents();
    }
    void cleanup() {
        view_.reset();
        home_.reset();
    }

    void textIsDecodedAsTheMapsBytes_data() {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QString>("shown");
        QTest::newRow("\\r\\n is one line break")
            << QList<QByteArray>{"Attempting to Open File k.gpg\r\n", "closing file\n"}
            << "Attempting to Open File k.gpg\nclosing file\n";
        QTest::newRow("\\r\\n split between two prints")
            << QList<QByteArray>{"one\r", "\ntwo\n"} << "one\ntwo\n";
        QTest::newRow("a lone \\r is a break") << QList<QByteArray>{"a\rb\n"} << "a\nb\n";
        QTest::newRow("UTF-8 user ID") << QList<QByteArray>{"J\xC3\xB6rg M\xC3\xBCller\n"}
                                       << QString::fromUtf8("Jörg Müller\n");
        QTest::newRow("UTF-8 split between two prints")
            << QList<QByteArray>{"J\xC3", "\xB6rg\n"} << QString::fromUtf8("Jörg\n");
        QTest::newRow("invalid byte") << QList<QByteArray>{"a\xFF"
                                                           "b\n"}
                                      << QStringLiteral("a\uFFFDb\n");
    }
    void textIsDecodedAsTheMapsBytes() {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QString, shown);
        for (bool batch : {false, true}) {
            view_->command(CMD_CLEAR);
            if (batch)
                view_->beginBatch();
            for (const QByteArray& piece : pieces)
                append(*view_, piece);
            if (batch)
                view_->endBatch();
            view_->flush();
            QCOMPARE(viewText(view_.get()), shown);
        }
    }

    void appendGoesToTheEndWithoutUndo() {
        append(*view_, "first line\nsecond line\n");
        selectRange(*view_, 0, 5); // the user selects "first"
        append(*view_, "third line\n");
        QCOMPARE(viewText(view_.get()), QStringLiteral("first line\nsecond line\nthird line\n"));
        QVERIFY(!view_->textCursor().hasSelection());
        QCOMPARE(view_->textCursor().position(), view_->document()->characterCount() - 1);
        QVERIFY(!view_->document()->isUndoAvailable());
        view_->command(CMD_UNDO);
        QCOMPARE(viewText(view_.get()), QStringLiteral("first line\nsecond line\nthird line\n"));
    }

    void appendDuringABatchKeepsOrder() {
        view_->beginBatch();
        QByteArray expected;
        for (int i = 0; i < 30000; ++i) {
            QByteArray line = QByteArray::number(i) + " \xC3\xA4 line of a long map\r\n";
            append(*view_, line);
            expected += line;
            if (i == 15000)
                selectRange(*view_, 0, 3);
        }
        view_->endBatch();
        QCOMPARE(viewText(view_.get()), shownText(expected));
        QVERIFY(!view_->document()->isUndoAvailable());
    }

    void startsWithSmallCourier() {
        CQORRichEdit fresh;
        QVERIFY(!fresh.fontHolder()->holdsFont());
        fresh.bind();
        QVERIFY(!fresh.fontHolder()->holdsFont()); // the command waits for the event loop
        QCoreApplication::processEvents();
        QVERIFY(fresh.fontHolder()->holdsFont());
        QCOMPARE(fresh.fontPoints(), 8);
        QCOMPARE(QString::fromLatin1(fresh.fontFace()), QStringLiteral("Courier New"));
        QCOMPARE(fresh.font().families().first(), QStringLiteral("Courier New"));
        QCOMPARE(fresh.font().pixelSize(), 11);
        QCOMPARE(fresh.colourScheme(), 0);
    }

    void fontCommands_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("face");
        QTest::newRow("Large Font") << int(CMD_LARGE_FONT) << 12 << "Courier New";
        QTest::newRow("Medium Font") << int(CMD_MEDIUM_FONT) << 10 << "Courier New";
        QTest::newRow("Small Font") << int(CMD_SMALL_FONT) << 8 << "Courier New";
        QTest::newRow("Lucida") << int(CMD_FACE_LUCIDA) << 8 << "Lucida Console";
        QTest::newRow("Fixed") << int(CMD_FACE_FIXED) << 8 << "FixedSys";
        QTest::newRow("MS Default") << int(CMD_FACE_MS_DEFAULT) << 8 << "Microsoft Sans Serif";
        QTest::newRow("Arial") << int(CMD_FACE_ARIAL) << 8 << "arial";
    }
    void fontCommands() {
        QFETCH(int, command);
        QFETCH(int, points);
        QFETCH(QString, face);
        append(*view_, "text\n");
        rightClickMenu(*view_, command);
        QCOMPARE(view_->fontPoints(), points);
        QCOMPARE(QString::fromLatin1(view_->fontFace()), face);
        QCOMPARE(view_->font().families().first(), face);
        QCOMPARE(view_->font().pixelSize(), CQORFontHolder::pixelHeight(points));
        QVERIFY(allTextIn(*view_, Qt::black, OLD_LACE));
    }

    void contextMenu_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("menu");
        const QString font = QString::fromLatin1(FONT_MENU_SMALL_COURIER);
        QTest::newRow("nothing selected")
            << ""
            << "&Refresh(23) - Clear(24) Select All(25) Insert...[Insert Comment(26) -] - " + font +
                   " - Undo(35) - Toggle(37)";
        QTest::newRow("text selected")
            << "select"
            << "Copy(21) - Cut(20) - " + font + " - Undo(35) - Toggle(37)";
        QTest::newRow("text on the clipboard")
            << "clipboard"
            << "&Refresh(23) - Clear(24) Select All(25) Insert...[Insert Comment(26) -] "
               "&Paste(22) - " +
                   font + " - Undo(35) - Toggle(37)";
        QTest::newRow("only a file on the clipboard")
            << "urls"
            << "&Refresh(23) - Clear(24) Select All(25) Insert...[Insert Comment(26) -] - " + font +
                   " - Undo(35) - Toggle(37)";
        QTest::newRow("selection and clipboard")
            << "select clipboard"
            << "Copy(21) - Cut(20) &Paste(22) - " + font + " - Undo(35) - Toggle(37)";
        QTest::newRow("after an undo")
            << "type undo"
            << "&Refresh(23) - Clear(24) Select All(25) Insert...[Insert Comment(26) "
               "-] - " +
                   font + " - Undo(35) Redo(36) - Toggle(37)";
        QTest::newRow("an edit without undo") << "type"
                                              << "&Refresh(23) - Clear(24) Select All(25) "
                                                 "Insert...[Insert Comment(26) -] - " +
                                                     font + " - Undo(35) - Toggle(37)";
        QTest::newRow("large Lucida")
            << "large lucida"
            << "&Refresh(23) - Clear(24) Select All(25) Insert...[Insert Comment(26) -] - "
               "Font Menu[&Large Font(27)* Medium Font(28) Small Font(29) - Lucida(33)* "
               "Courier(32) Fixed(31) MS Default(34) Arial(30)] - Undo(35) - Toggle(37)";
        QTest::newRow("medium Arial")
            << "medium arial"
            << "&Refresh(23) - Clear(24) Select All(25) Insert...[Insert Comment(26) -] - "
               "Font Menu[Large Font(27) Medium Font(28)* Small Font(29) - Lucida(33) "
               "Courier(32) Fixed(31) MS Default(34) Arial(30)*] - Undo(35) - Toggle(37)";
    }
    void contextMenu() {
        QFETCH(QString, setup);
        QFETCH(QString, menu);
        append(*view_, "some mapped text\n");
        const QStringList steps = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& step : steps) {
            if (step == QLatin1String("select"))
                selectRange(*view_, 0, 4);
            else if (step == QLatin1String("clipboard"))
                QApplication::clipboard()->setText(QStringLiteral("pasted"));
            else if (step == QLatin1String("urls")) {
                auto* data = new QMimeData;
                data->setUrls({QUrl(QStringLiteral("file:///tmp/x.pgp"))});
                QApplication::clipboard()->setMimeData(data);
            } else if (step == QLatin1String("type"))
                QTest::keyClicks(view_.get(), QStringLiteral("typed"));
            else if (step == QLatin1String("undo"))
                view_->command(CMD_UNDO);
            else if (step == QLatin1String("large"))
                view_->command(CMD_LARGE_FONT);
            else if (step == QLatin1String("medium"))
                view_->command(CMD_MEDIUM_FONT);
            else if (step == QLatin1String("lucida"))
                view_->command(CMD_FACE_LUCIDA);
            else if (step == QLatin1String("arial"))
                view_->command(CMD_FACE_ARIAL);
        }
        QCOMPARE(rightClickMenu(*view_), menu);
        // Each right click builds the menu afresh.
        QCOMPARE(rightClickMenu(*view_), menu);
    }

    void editingCommands() {
        append(*view_, "alpha\nbeta\n");
        rightClickMenu(*view_, CMD_SELECT_ALL);
        QCOMPARE(view_->textCursor().selectedText(), QStringLiteral("alpha\u2029beta\u2029"));

        selectRange(*view_, 0, 5);
        rightClickMenu(*view_, CMD_COPY);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("alpha"));
        QCOMPARE(viewText(view_.get()), QStringLiteral("alpha\nbeta\n"));

        selectRange(*view_, 6, 10);
        rightClickMenu(*view_, CMD_CUT);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("beta"));
        QCOMPARE(viewText(view_.get()), QStringLiteral("alpha\n\n"));

        selectRange(*view_, 0, 0);
        rightClickMenu(*view_, CMD_PASTE);
        QCOMPARE(viewText(view_.get()), QStringLiteral("betaalpha\n\n"));

        rightClickMenu(*view_, CMD_UNDO);
        QCOMPARE(viewText(view_.get()), QStringLiteral("alpha\n\n"));
        rightClickMenu(*view_, CMD_UNDO);
        QCOMPARE(viewText(view_.get()), QStringLiteral("alpha\nbeta\n"));
        rightClickMenu(*view_, CMD_REDO);
        QCOMPARE(viewText(view_.get()), QStringLiteral("alpha\n\n"));

        rightClickMenu(*view_, CMD_INSERT_COMMENT);
        QCOMPARE(viewText(view_.get()), QStringLiteral("alpha\n\n"));

        rightClickMenu(*view_, CMD_CLEAR);
        QCOMPARE(viewText(view_.get()), QString());
        rightClickMenu(*view_, CMD_UNDO); // the user's own Clear can be undone
        QCOMPARE(viewText(view_.get()), QStringLiteral("alpha\n\n"));
    }

    void toggleTwiceReturnsToSchemeZero() {
        append(*view_, "mapped line\n");
        QTest::keyClicks(view_.get(), QStringLiteral("typed"));
        QVERIFY(view_->document()->isUndoAvailable());

        rightClickMenu(*view_, CMD_TOGGLE);
        QCOMPARE(view_->colourScheme(), 1);
        QCOMPARE(view_->palette().color(QPalette::Base), QColor(Qt::black));
        QVERIFY(allTextIn(*view_, OLD_LACE, Qt::black));
        QVERIFY(!view_->document()->isUndoAvailable());
        QCOMPARE(view_->textCursor().position(), 0);

        QTest::keyClicks(view_.get(), QStringLiteral("more"));
        rightClickMenu(*view_, CMD_TOGGLE);
        QCOMPARE(view_->colourScheme(), 0);
        QCOMPARE(view_->palette().color(QPalette::Base), OLD_LACE);
        QVERIFY(allTextIn(*view_, Qt::black, OLD_LACE));
        QVERIFY(!view_->document()->isUndoAvailable());
    }

    void mediumFontAfterToggleKeepsSchemeOne() {
        append(*view_, "line one\nline two\n");
        view_->command(CMD_TOGGLE);
        rightClickMenu(*view_, CMD_MEDIUM_FONT);
        QCOMPARE(view_->font().pixelSize(), 13);
        QCOMPARE(view_->colourScheme(), 1);
        QVERIFY(allTextIn(*view_, OLD_LACE, Qt::black));
    }

    void refreshSetsTheDefaultColoursForNewText() {
        view_->applyRunColours();
        view_->command(CMD_TOGGLE);
        append(*view_, "before refresh\n"); // still in the default colours of scheme 0
        QCOMPARE(view_->defaultCharFormat().foreground().color(), QColor(Qt::black));
        rightClickMenu(*view_, CMD_REFRESH);
        QCOMPARE(view_->defaultCharFormat().foreground().color(), OLD_LACE);
        QCOMPARE(view_->defaultCharFormat().background().color(), QColor(Qt::black));
        append(*view_, "after refresh\n");
        QTextBlock first = view_->document()->begin();
        QCOMPARE(first.begin().fragment().charFormat().foreground().color(), QColor(Qt::black));
        QTextBlock second = first.next();
        QCOMPARE(second.begin().fragment().charFormat().foreground().color(), OLD_LACE);
    }

  private:
    std::unique_ptr<TempConfigHome> home_;
    std::unique_ptr<CQORRichEdit> view_;
};

// The view inside the dialog: runs, keys and colours.
class ResultsViewInDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        home_ = std::make_unique<TempConfigHome>();
        dialog_ = std::make_unique<CVEVOdaDlg>();
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
        QCoreApplication::processEvents();
        view_ = dialog_->resultsView();
        control<QLineEdit>(*dialog_, "pathEdit")->setText(fixturePath("keyring.gpg"));
        oneMap_ = shownText(cliMap({"--type", "binary", "--debug", "headers,processing", "--tags",
                                    "13", fixturePath("keyring.gpg")}));
    }
    void cleanup() {
        dialog_.reset();
        home_.reset();
    }

    void startsWithSmallFontAndCourierChecked() {
        PopupMenuRecorder menus;
        QTest::mousePress(view_->viewport(), Qt::RightButton, {}, QPoint(30, 30));
        QCOMPARE(menus.menus.size(), 1);
        QVERIFY(
            menuToString(menus.menus[0]).contains(QString::fromLatin1(FONT_MENU_SMALL_COURIER)));
    }

    void aRunAppliesTheSchemeColours() {
        QCOMPARE(view_->palette().color(QPalette::Base), QColor(Qt::white)); // before any run
        read();
        QCOMPARE(view_->palette().color(QPalette::Base), OLD_LACE);
        QVERIFY(allTextIn(*view_, Qt::black, OLD_LACE));
        view_->command(CMD_TOGGLE);
        read();
        QCOMPARE(view_->palette().color(QPalette::Base), QColor(Qt::black));
        QVERIFY(allTextIn(*view_, OLD_LACE, Qt::black));
    }

    void clearThenARunStartsAtTheTop() {
        read();
        QCOMPARE(viewText(view_), oneMap_);
        PopupMenuRecorder menus;
        menus.choose = CMD_CLEAR;
        QTest::mousePress(view_->viewport(), Qt::RightButton, {}, QPoint(30, 30));
        QCOMPARE(viewText(view_), QString());
        read();
        QCOMPARE(viewText(view_), oneMap_);
    }

    void aRunDuringASelectionAppendsAtTheEnd() {
        read();
        selectRange(*view_, 3, 40);
        read();
        QCOMPARE(viewText(view_), oneMap_ + oneMap_);
        QVERIFY(!view_->textCursor().hasSelection());
        QCOMPARE(view_->textCursor().position(), view_->document()->characterCount() - 1);
    }

    void theViewKeepsAllKeys() {
        view_->setFocus();
        QCOMPARE(QApplication::focusWidget(), view_);
        QTest::keyClick(view_, Qt::Key_Escape);
        QVERIFY(dialog_->isVisible());
        QTest::keyClick(view_, Qt::Key_Return); // the default button does not run
        QTest::keyClick(view_, Qt::Key_Tab);    // the focus does not move
        QCOMPARE(QApplication::focusWidget(), view_);
        QCOMPARE(viewText(view_), QStringLiteral("\n\t"));
        QVERIFY(dialog_->isVisible());
        QTest::keyClick(view_, Qt::Key_R, Qt::AltModifier); // no shortcut of the dialog either
        QVERIFY(!viewText(view_).contains(QStringLiteral("Attempting")));
    }

  private:
    void read() { clickControl(controlNamed(*dialog_, "readFileButton")); }

    std::unique_ptr<TempConfigHome> home_;
    std::unique_ptr<CVEVOdaDlg> dialog_;
    CQORRichEdit* view_ = nullptr;
    QString oneMap_;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failures = 0;
    {
        ResultsViewTest view;
        failures += QTest::qExec(&view, argc, argv);
    }
    {
        ResultsViewInDialogTest inDialog;
        failures += QTest::qExec(&inDialog, argc, argv);
    }
    return failures == 0 ? 0 : 1;
}

#include "results_view_test.moc"
