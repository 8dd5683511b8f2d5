// The results view: appending at the end, the colour schemes, the fonts, the context menu
// and its commands, and the keys it keeps.
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include "ui/results_view.h"
#include "ui/vevoda_dlg.h"
#include "ui_test_support.h"

namespace {

// Tests the results view (CQORRichEdit) with Qt Test, first on its own and then inside the dialog:
// how appended bytes are decoded, appends that bypass undo, fonts and colour schemes, the context
// menu and its commands, keys, mouse, scrolling and painting. ResultsViewTest gives each test a
// fresh temporary config home, an empty clipboard and a shown, bound 500×300 view.
// ResultsViewInDialogTest does the same with a whole dialog and fills the view by clicking the
// dialog's read button. The helpers in the anonymous namespace wrap appending, right clicks whose
// menus PopupMenuRecorder records, and pixel counting. OLD_LACE is the light colour of the two
// schemes: the background in scheme 0 and the text in scheme 1.
const QColor OLD_LACE(253, 245, 230);

// Passes the bytes without a terminating zero, so the view receives exactly bytes.size() bytes,
// embedded zeros and split UTF-8 sequences included.
void append(CQORRichEdit& view, const QByteArray& bytes) {
    view.append(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Whether every character of the view has these text and background colours.
bool allTextIn(const CQORRichEdit& view, const QColor& text, const QColor& background) {
    // The view's own check takes a colour pair with the background first, so the arguments are
    // swapped here into that order.
    return view.allTextIn({background, text});
}

// The pixels of a picture of text: the background, the ink (the background moved at least a
// third of the way towards the text colour, along the line between the two, as antialiased
// letters are) and any other colour. Thin strokes of some fonts never reach the text colour
// itself, but they still lie on that line.
struct PixelCount {
    // Pixels within 12 units (straight-line RGB distance) of the background colour.
    int background = 0;
    // Pixels at least a third of the way from background to text and within 40 units of the line
    // joining the two colours.
    int ink = 0;
    // Pixels 40 or more units off that line, or any non-background pixel when the two colours are
    // the same.
    int other = 0;
    QString describe() const {
        return QStringLiteral("background %1, ink %2, other %3")
            .arg(background)
            .arg(ink)
            .arg(other);
    }
};

// Projects each pixel's offset from the background onto the background-to-text vector e. t is how
// far along e it lies, and offLine2 is its squared distance from the line. Example with OLD_LACE
// on black: e = (-253,-245,-230), length2 = 176934. A grey (128,128,128) gives d2 = 39718 and t ≈
// 0.473, so offLine2 ≈ 76, and it counts as ink. Pixels near the line but with t below a third
// fall into none of the three counts, so the counts need not add up to the image's pixel count.
PixelCount countInk(const QImage& shot, const QColor& background, const QColor& text) {
    const double er = text.red() - background.red(), eg = text.green() - background.green(),
                 eb = text.blue() - background.blue();
    const double length2 = er * er + eg * eg + eb * eb;
    PixelCount n;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c(shot.pixel(x, y));
            const double dr = c.red() - background.red(), dg = c.green() - background.green(),
                         db = c.blue() - background.blue();
            const double d2 = dr * dr + dg * dg + db * db;
            if (d2 < 12 * 12) {
                ++n.background;
                continue;
            }
            // With equal colours there is no line to project onto, so t is 0 and only the
            // background and other counts can grow.
            const double t = length2 > 0 ? (dr * er + dg * eg + db * eb) / length2 : 0;
            const double offLine2 = d2 - t * t * length2;
            if (length2 > 0 && t >= 1.0 / 3 && offLine2 < 40 * 40)
                ++n.ink;
            else if (length2 == 0 || offLine2 >= 40 * 40)
                ++n.other;
        }
    }
    return n;
}

// The families of the font the holder builds for a face: the face and its stand-ins.
QStringList heldFamilies(const QByteArray& face) {
    // A separate holder at 8 points. The expected list is an empty list when the built font's
    // families do not include the face, so the comparison then also expects the view's font to
    // list no families.
    CQORFontHolder holder;
    const QFont* font = holder.createFont(face.constData(), 8);
    QStringList families = font != nullptr ? font->families() : QStringList();
    return families.contains(QString::fromLatin1(face)) ? families : QStringList();
}

// Right-clicks the viewport at (20,20) and returns the recorded menu as text, or "no menu" unless
// exactly one menu was recorded. A non-zero choose is the command id the recorder picks from the
// menu. Callers pass 0 when they only want the menu's text.
QString rightClickMenu(CQORRichEdit& view, int choose = 0) {
    PopupMenuRecorder menus;
    menus.choose = choose;
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, QPoint(20, 20));
    return menus.menus.size() == 1 ? menuToString(menus.menus[0]) : QStringLiteral("no menu");
}

void selectRange(CQORRichEdit& view, int from, int to) {
    view.setSelection(from, to);
}

// The font submenu as menuToString writes it. As the contextMenu rows show, a trailing * marks the
// checked entries, here Small Font and Courier.
const char* const FONT_MENU_SMALL_COURIER =
    "Font Menu[Large Font(27) Medium Font(28) Small Font(29)* - Lucida(33) Courier(32)* "
    "Fixed(31) MS Default(34) Arial(30)]";

} // namespace

class ResultsViewTest : public QObject {
    Q_OBJECT

  private slots:
    // bind() posts the initial font command. processEvents lets it run before the test starts, as
    // startsWithSmallCourier shows. Clearing the clipboard keeps a Paste entry from leaking into
    // the menu rows of later tests.
    void init() {
        home_ = std::make_unique<TempConfigHome>();
        QApplication::clipboard()->clear();
        view_ = std::make_unique<CQORRichEdit>();
        view_->resize(500, 300);
        view_->show();
        view_->bind();
        QCoreApplication::processEvents();
    }
    // The view goes first, while the temporary config home it may still use is alive.
    void cleanup() {
        view_.reset();
        home_.reset();
    }

    // Each row lists the byte pieces appended one by one and the text the view must then show.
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
        // The literal is split because a hex escape absorbs every hex digit after it: "\xFFb"
        // would not end at FF. The invalid byte must show as U+FFFD.
        QTest::newRow("invalid byte") << QList<QByteArray>{"a\xFF"
                                                           "b\n"}
                                      << QStringLiteral("a\uFFFDb\n");
    }
    void textIsDecodedAsTheMapsBytes() {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QString, shown);
        // Each row runs twice, once unbatched and once between beginBatch and endBatch, and both
        // runs must give the same text. CMD_CLEAR empties the view between runs.
        for (bool batch : {false, true}) {
            view_->command(CMD_CLEAR);
            if (batch)
                view_->beginBatch();
            for (const QByteArray& piece : pieces)
                append(*view_, piece);
            if (batch)
                view_->endBatch();
            // flush() comes before reading, so pieces still held back (a trailing \r or half a
            // UTF-8 sequence) cannot be the cause of a mismatch.
            view_->flush();
            QCOMPARE(viewText(view_.get()), shown);
        }
    }

    // An append drops the user's selection, moves the caret to the end and leaves no undo record,
    // so CMD_UNDO then changes nothing.
    void appendGoesToTheEndWithoutUndo() {
        append(*view_, "first line\nsecond line\n");
        selectRange(*view_, 0, 5); // the user selects "first"
        append(*view_, "third line\n");
        QCOMPARE(viewText(view_.get()), QStringLiteral("first line\nsecond line\nthird line\n"));
        QVERIFY(!view_->hasSelection());
        QCOMPARE(view_->cursorPosition(), view_->length());
        QVERIFY(!view_->isUndoAvailable());
        view_->command(CMD_UNDO);
        QCOMPARE(viewText(view_.get()), QStringLiteral("first line\nsecond line\nthird line\n"));
    }

    // The user's typed "x" stays undoable and redoable across an append that came after it.
    void appendedTextLeavesTheUsersEditsUndoable() {
        append(*view_, "first\n");
        view_->setFocus();
        QTest::keyClick(view_.get(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(view_.get(), QStringLiteral("x"));
        append(*view_, "second\n");
        QCOMPARE(viewText(view_.get()), QStringLiteral("xfirst\nsecond\n"));
        view_->command(CMD_UNDO);
        QCOMPARE(viewText(view_.get()), QStringLiteral("first\nsecond\n"));
        view_->command(CMD_REDO);
        QCOMPARE(viewText(view_.get()), QStringLiteral("xfirst\nsecond\n"));
        // A later typed character starts its own record: the append ended the typing.
        QTest::keyClick(view_.get(), Qt::Key_Home, Qt::ControlModifier);
        // Right moves the caret past the "x", so "y" is typed at position 1. Undo then removes
        // only the "y", which shows the earlier "x" and the later "y" were not merged into one
        // record.
        QTest::keyClick(view_.get(), Qt::Key_Right);
        QTest::keyClicks(view_.get(), QStringLiteral("y"));
        view_->command(CMD_UNDO);
        QCOMPARE(viewText(view_.get()), QStringLiteral("xfirst\nsecond\n"));
    }

    // 30000 CRLF lines with a two-byte UTF-8 character, appended in one batch. The selection made
    // halfway must not move later pieces out of order, and the batch must leave no undo record.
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
        QVERIFY(!view_->isUndoAvailable());
    }

    // A fresh, unbound view holds no font. Even bind() alone does not give it one; the font only
    // arrives once the event loop runs. The defaults are then 8-point Courier New at an 11-pixel
    // height, in scheme 0.
    void startsWithSmallCourier() {
        CQORRichEdit fresh;
        QVERIFY(!fresh.fontHolder()->holdsFont());
        fresh.bind();
        QVERIFY(!fresh.fontHolder()->holdsFont()); // the command waits for the event loop
        QCoreApplication::processEvents();
        QVERIFY(fresh.fontHolder()->holdsFont());
        QCOMPARE(fresh.fontPoints(), 8);
        QCOMPARE(QString::fromLatin1(fresh.fontFace()), QStringLiteral("Courier New"));
        QCOMPARE(fresh.font().families(), heldFamilies("Courier New"));
        QCOMPARE(fresh.font().pixelSize(), 11);
        QCOMPARE(fresh.colourScheme(), 0);
    }

    // Size commands change only the points, keeping Courier New. Face commands keep 8 points. Each
    // face must be stored exactly as the table spells it, lower-case "arial" included.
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
    // Picks each command from the right-click menu. The resulting font must match a holder-built
    // font for the same face, at the holder's pixel height for those points. The font change must
    // leave every character black on OLD_LACE.
    void fontCommands() {
        QFETCH(int, command);
        QFETCH(int, points);
        QFETCH(QString, face);
        append(*view_, "text\n");
        rightClickMenu(*view_, command);
        QCOMPARE(view_->fontPoints(), points);
        QCOMPARE(QString::fromLatin1(view_->fontFace()), face);
        QCOMPARE(view_->font().families(), heldFamilies(face.toLatin1()));
        QCOMPARE(view_->font().pixelSize(), CQORFontHolder::pixelHeight(points));
        QVERIFY(allTextIn(*view_, Qt::black, OLD_LACE));
    }

    // setup is a blank-separated list of steps that contextMenu performs before the right click.
    // menu is the expected menu text.
    void contextMenu_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("menu");
        const QString font = QString::fromLatin1(FONT_MENU_SMALL_COURIER);
        QTest::newRow("nothing selected")
            << ""
            << "&Refresh(23) - Clear(24) Select All(25) Insert...[Insert Comment(26) -] - " + font +
                   " - Undo(35) - Toggle(37)";
        // With a selection, Copy and Cut replace Refresh, Clear, Select All and Insert.
        QTest::newRow("text selected")
            << "select"
            << "Copy(21) - Cut(20) - " + font + " - Undo(35) - Toggle(37)";
        QTest::newRow("text on the clipboard")
            << "clipboard"
            << "&Refresh(23) - Clear(24) Select All(25) Insert...[Insert Comment(26) -] "
               "&Paste(22) - " +
                   font + " - Undo(35) - Toggle(37)";
        // A clipboard that holds only URLs, with no text, adds no Paste entry.
        QTest::newRow("only a file on the clipboard")
            << "urls"
            << "&Refresh(23) - Clear(24) Select All(25) Insert...[Insert Comment(26) -] - " + font +
                   " - Undo(35) - Toggle(37)";
        QTest::newRow("selection and clipboard")
            << "select clipboard"
            << "Copy(21) - Cut(20) &Paste(22) - " + font + " - Undo(35) - Toggle(37)";
        // Redo appears only after an undo, not after a plain edit.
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
        // SkipEmptyParts makes the empty setup of the first row perform no steps.
        const QStringList steps = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& step : steps) {
            if (step == QLatin1String("select"))
                selectRange(*view_, 0, 4);
            else if (step == QLatin1String("clipboard"))
                QApplication::clipboard()->setText(QStringLiteral("pasted"));
            else if (step == QLatin1String("urls")) {
                // setMimeData hands ownership of the data to the clipboard, so it is not deleted
                // here.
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
        // The second click must give the same text, so a menu must not keep entries from an
        // earlier click.
        QCOMPARE(rightClickMenu(*view_), menu);
        // Each right click builds the menu afresh.
        QCOMPARE(rightClickMenu(*view_), menu);
    }

    // Each command is picked from the right-click menu. Traced: the cut of 6..10 takes "beta" out
    // of "alpha\nbeta\n", and pasting at 0 gives "betaalpha\n\n". Two undos take back the paste
    // and then the cut, and redo reapplies the cut.
    void editingCommands() {
        append(*view_, "alpha\nbeta\n");
        rightClickMenu(*view_, CMD_SELECT_ALL);
        QCOMPARE(view_->selectedText(), QStringLiteral("alpha\nbeta\n"));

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

        // Insert Comment leaves the text of a lone view unchanged.
        rightClickMenu(*view_, CMD_INSERT_COMMENT);
        QCOMPARE(viewText(view_.get()), QStringLiteral("alpha\n\n"));

        rightClickMenu(*view_, CMD_CLEAR);
        QCOMPARE(viewText(view_.get()), QString());
        rightClickMenu(*view_, CMD_UNDO); // the user's own Clear can be undone
        QCOMPARE(viewText(view_.get()), QStringLiteral("alpha\n\n"));
    }

    // The typed text makes undo available first, so the test can show that Toggle discards the
    // history. Toggle also swaps the scheme colours of all text and puts the caret at 0. A second
    // Toggle, after more typing, restores scheme 0 and again leaves no undo.
    void toggleTwiceReturnsToSchemeZero() {
        append(*view_, "mapped line\n");
        QTest::keyClicks(view_.get(), QStringLiteral("typed"));
        QVERIFY(view_->isUndoAvailable());

        rightClickMenu(*view_, CMD_TOGGLE);
        QCOMPARE(view_->colourScheme(), 1);
        QCOMPARE(view_->palette().color(QPalette::Base), QColor(Qt::black));
        QVERIFY(allTextIn(*view_, OLD_LACE, Qt::black));
        QVERIFY(!view_->isUndoAvailable());
        QCOMPARE(view_->cursorPosition(), 0);

        QTest::keyClicks(view_.get(), QStringLiteral("more"));
        rightClickMenu(*view_, CMD_TOGGLE);
        QCOMPARE(view_->colourScheme(), 0);
        QCOMPARE(view_->palette().color(QPalette::Base), OLD_LACE);
        QVERIFY(allTextIn(*view_, Qt::black, OLD_LACE));
        QVERIFY(!view_->isUndoAvailable());
    }

    // Medium is 13 pixels high. The font change must keep the toggled scheme's colours on all
    // text.
    void mediumFontAfterToggleKeepsSchemeOne() {
        append(*view_, "line one\nline two\n");
        view_->command(CMD_TOGGLE);
        rightClickMenu(*view_, CMD_MEDIUM_FONT);
        QCOMPARE(view_->font().pixelSize(), 13);
        QCOMPARE(view_->colourScheme(), 1);
        QVERIFY(allTextIn(*view_, OLD_LACE, Qt::black));
    }

    // applyRunColours followed by Toggle changes the scheme but not the colours of new text; only
    // Refresh moves them. "before refresh\n" fills positions 0 to 14, so 14 is its line break and
    // 15 is the first character appended after Refresh.
    void refreshSetsTheDefaultColoursForNewText() {
        view_->applyRunColours();
        view_->command(CMD_TOGGLE);
        append(*view_, "before refresh\n"); // still in the default colours of scheme 0
        QCOMPARE(view_->defaultColours().text, QColor(Qt::black));
        rightClickMenu(*view_, CMD_REFRESH);
        QCOMPARE(view_->defaultColours().text, OLD_LACE);
        QCOMPARE(view_->defaultColours().background, QColor(Qt::black));
        append(*view_, "after refresh\n");
        QCOMPARE(view_->coloursAt(0).text, QColor(Qt::black));
        QCOMPARE(view_->coloursAt(14).text, QColor(Qt::black)); // the line break
        QCOMPARE(view_->coloursAt(15).text, OLD_LACE);
        QCOMPARE(view_->coloursAt(15).background, QColor(Qt::black));
    }

    // Rows start from "alpha beta\ngamma\n": 17 characters, with the second line starting at 11.
    // caret is a position counted in UTF-16 units; selected is the expected selection.
    void keysMoveSelectAndEdit_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("caret");
        const QString start = QStringLiteral("alpha beta\ngamma\n");
        // Keys are key sequences, "'text'" types text (no blanks), a standard key by its name.
        QTest::newRow("start of the text") << "Ctrl+Home" << start << "" << 0;
        QTest::newRow("Shift+Right selects")
            << "Ctrl+Home Shift+Right Shift+Right" << start << "al" << 2;
        QTest::newRow("typing replaces the selection") << "Ctrl+Home Shift+Right 'A'"
                                                       << "Alpha beta\ngamma\n"
                                                       << "" << 1;
        QTest::newRow("End of a line") << "Ctrl+Home End" << start << "" << 10;
        // Three Rights from 0 reach column 3, and Down keeps it: 11 + 3 = 14. From column 10, Down
        // stops at the end of "gamma": 11 + 5 = 16.
        QTest::newRow("Down keeps the column")
            << "Ctrl+Home Right Right Right Down" << start << "" << 14;
        QTest::newRow("Down from a long line stops at the short line's end")
            << "Ctrl+Home End Down" << start << "" << 16;
        QTest::newRow("Up on the first line stays there")
            << "Ctrl+Home Right Up" << start << "" << 0;
        QTest::newRow("Backspace joins two lines") << "Ctrl+Home Down Backspace"
                                                   << "alpha betagamma\n"
                                                   << "" << 10;
        QTest::newRow("Delete at a line's end joins them") << "Ctrl+Home End Delete"
                                                           << "alpha betagamma\n"
                                                           << "" << 10;
        QTest::newRow("Backspace at the start does nothing")
            << "Ctrl+Home Backspace" << start << "" << 0;
        QTest::newRow("Delete at the end does nothing") << "Ctrl+End Delete" << start << "" << 17;
        QTest::newRow("Return splits a line") << "Ctrl+Home Right Return"
                                              << "a\nlpha beta\ngamma\n"
                                              << "" << 2;
        QTest::newRow("Ctrl+Right to the next word") << "Ctrl+Home Ctrl+Right" << start << "" << 6;
        QTest::newRow("Ctrl+Left to the word's start") << "Ctrl+End Ctrl+Left" << start << "" << 11;
        QTest::newRow("Left drops a selection at its start")
            << "Ctrl+Home Shift+Down Left" << start << "" << 0;
        QTest::newRow("Shift+Down selects a whole line")
            << "Ctrl+Home Shift+Down" << start << "alpha beta\n"
            << 11;
        // Cutting "alpha beta" leaves "\ngamma\n", which is 7 long, so pasting at the end puts the
        // caret at 7 + 10 = 17. In the copy row the text stays 17 long, so the caret ends at 27.
        QTest::newRow("cut a line and paste it at the end")
            << "Ctrl+Home Shift+End Cut Ctrl+End Paste"
            << "\ngamma\nalpha beta"
            << "" << 17;
        QTest::newRow("copy keeps the text")
            << "Ctrl+Home Shift+End Copy Ctrl+End Paste" << start + "alpha beta"
            << "" << 27;
        QTest::newRow("one Undo takes back a typed word")
            << "Ctrl+Home 'new' Undo" << start << "" << 0;
        QTest::newRow("Redo puts it back") << "Ctrl+Home 'new' Undo Redo"
                                           << "new" + start << "" << 3;
        QTest::newRow("Select All then type") << "SelectAll 'x'"
                                              << "x"
                                              << "" << 1;
        QTest::newRow("PageUp on the first page goes to the start")
            << "Ctrl+Home Right PgUp" << start << "" << 0;
        // Backspace removes the final line break, leaving the caret at 16. The two Lefts reach 14,
        // and PgDown on that last line goes to the end, 16.
        QTest::newRow("PageDown on the last line goes to the end")
            << "Ctrl+End Backspace Left Left PgDown"
            << "alpha beta\ngamma"
            << "" << 16;
        QTest::newRow("Ctrl+Right over a word with a surrogate pair")
            << "Ctrl+End '\U0001D400b' Ctrl+Home Down Down Ctrl+Right"
            << start + QString::fromUtf8("\xF0\x9D\x90\x80") + "b"
            << "" << 20;
        QTest::newRow("a surrogate pair is one step")
            << "'\U0001F511' Left Left" << start + QString::fromUtf8("\xF0\x9F\x94\x91") << ""
            << 16;
    }
    void keysMoveSelectAndEdit() {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(int, caret);
        append(*view_, "alpha beta\ngamma\n");
        view_->setFocus();
        // Standard keys are sent with the platform's first binding, so each row works whatever the
        // platform's shortcuts are.
        static const QHash<QString, QKeySequence::StandardKey> standard = {
            {"Cut", QKeySequence::Cut},     {"Copy", QKeySequence::Copy},
            {"Paste", QKeySequence::Paste}, {"Undo", QKeySequence::Undo},
            {"Redo", QKeySequence::Redo},   {"SelectAll", QKeySequence::SelectAll},
        };
        for (const QString& key : keys.split(QLatin1Char(' '))) {
            QKeyCombination combo;
            if (key.startsWith(QLatin1Char('\''))) {
                // Strips the surrounding quotes. Typed text therefore cannot contain a blank,
                // because keys are split on blanks.
                const QString typed = key.mid(1, key.size() - 2);
                // Latin-1 and UTF-8 give the same bytes only for ASCII text. Anything else is sent
                // as one key event carrying the whole text.
                if (typed.toLatin1() == typed.toUtf8())
                    QTest::keyClicks(view_.get(), typed);
                else // one key that types a character beyond ASCII
                    QTest::sendKeyEvent(QTest::Click, view_.get(), Qt::Key_unknown, typed, {});
                continue;
            }
            // A plain name goes through QKeySequence::fromString. Only the first key combination
            // of the resulting sequence is sent.
            combo = standard.contains(key) ? QKeySequence::keyBindings(standard[key]).first()[0]
                                           : QKeySequence::fromString(key)[0];
            QTest::keyClick(view_.get(), combo.key(), combo.keyboardModifiers());
        }
        QCOMPARE(viewText(view_.get()), text);
        QCOMPARE(view_->selectedText(), selected);
        QCOMPARE(view_->cursorPosition(), caret);
    }

    // Row positions assume a 4-pixel top margin before the first line. Traced: a click at the
    // start of row 1 gives 11, a click past its end gives 16, and Shift+click at the start of row
    // 2 (17) selects only the line break 16..17.
    void mouseSetsTheCaretAndSelects() {
        append(*view_, "alpha beta\ngamma\ndelta\n");
        const int line = QFontMetrics(view_->font()).lineSpacing();
        auto at = [line](int row, int x) { return QPoint(x, 4 + row * line + line / 2); };
        QWidget* area = view_->viewport();
        QTest::mouseClick(area, Qt::LeftButton, {}, at(1, 1));
        QCOMPARE(view_->cursorPosition(), 11);
        QVERIFY(!view_->hasSelection());
        QTest::mouseClick(area, Qt::LeftButton, {}, at(1, 400)); // past the line's end
        QCOMPARE(view_->cursorPosition(), 16);
        QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, at(2, 1));
        QCOMPARE(view_->selectedText(), QStringLiteral("\n"));

        QTest::mousePress(area, Qt::LeftButton, {}, at(0, 1));
        QTest::mouseMove(area, at(2, 1));
        // The event is sent by hand so that its buttons() reports the held left button, which
        // makes the move part of the drag.
        QMouseEvent move(QEvent::MouseMove, at(2, 1), area->mapToGlobal(at(2, 1)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(area, &move);
        QTest::mouseRelease(area, Qt::LeftButton, {}, at(2, 1));
        QCOMPARE(view_->selectedText(), QStringLiteral("alpha beta\ngamma\n"));

        // The first double click is past the end of row 0. The second, at the start of row 2, must
        // replace that selection with "delta".
        QTest::mouseDClick(area, Qt::LeftButton, {}, at(0, 400));
        QTest::mouseDClick(area, Qt::LeftButton, {}, at(2, 1));
        QCOMPARE(view_->selectedText(), QStringLiteral("delta"));
        // Clicking below the last line puts the caret on it.
        QTest::mouseClick(area, Qt::LeftButton, {}, at(10, 1));
        QCOMPARE(view_->cursorPosition(), view_->length());
    }

    // x is 1 for the start of the line and 400 for beyond its end, so each row checks the run
    // found at either end of the first line.
    void doubleClickSelectsTheRunUnderTheMouse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("x"); // 1: the line's start, 400: past its end
        QTest::addColumn<QString>("selected");
        QTest::newRow("a word") << "delta epsilon\n" << 1 << "delta";
        QTest::newRow("blanks at a line's end") << "alpha beta  \n" << 400 << "  ";
        QTest::newRow("marks at a line's end") << "gamma...\n" << 400 << "...";
        QTest::newRow("a word with a surrogate pair")
            << QString::fromUtf8("\xF0\x9D\x90\x80x1 rest\n") << 1
            << QString::fromUtf8("\xF0\x9D\x90\x80x1");
        QTest::newRow("an empty line selects nothing") << "\nnext\n" << 1 << "";
    }
    void doubleClickSelectsTheRunUnderTheMouse() {
        QFETCH(QString, text);
        QFETCH(int, x);
        QFETCH(QString, selected);
        append(*view_, text.toUtf8());
        const int line = QFontMetrics(view_->font()).lineSpacing();
        QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, QPoint(x, 4 + line / 2));
        QCOMPARE(view_->selectedText(), selected);
    }

    // "abc", the separator and "defghij" are 3 + 1 + 7 = 11 characters, so a click beyond the
    // first row's end landing at 11 shows that the separator did not break the row. Down followed
    // by Up must return there.
    void aLineSeparatorStaysInItsLine() {
        // U+2028 in a file's path: the rest of the line is still there to click on.
        append(*view_, "abc\xE2\x80\xA8"
                       "defghij\nnext\n");
        const int line = QFontMetrics(view_->font()).lineSpacing();
        QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, QPoint(400, 4 + line / 2));
        QCOMPARE(view_->cursorPosition(), 11);
        QTest::keyClick(view_.get(), Qt::Key_Down);
        QTest::keyClick(view_.get(), Qt::Key_Up);
        QCOMPARE(view_->cursorPosition(), 11);
    }

    // After applyRunColours and Toggle, a typed character takes the shown scheme-1 colours.
    // Position 2 is inside the appended text ("E" is at 0), which keeps the default black text.
    void typingIntoAnEmptyViewTakesTheShownColours() {
        view_->applyRunColours();
        view_->command(CMD_TOGGLE);
        view_->setFocus();
        QTest::keyClicks(view_.get(), QStringLiteral("E"));
        QCOMPARE(view_->coloursAt(0).text, OLD_LACE);
        QCOMPARE(view_->coloursAt(0).background, QColor(Qt::black));
        append(*view_, "appended\n"); // still the run's colours until Refresh or a run
        QCOMPARE(view_->coloursAt(2).text, QColor(Qt::black));
    }

    // 300 lines, with the press on the first row. One move event far below the viewport scrolls at
    // most one line. Further lines must come on their own while the mouse stays there, and
    // QTRY_VERIFY keeps polling until they do. Scrolling must stop on release, checked over 200
    // ms.
    void draggingOutsideTheViewScrollsALineATime() {
        QByteArray lines;
        for (int i = 0; i < 300; ++i)
            lines += "line " + QByteArray::number(i) + "\n";
        append(*view_, lines);
        view_->setFocus();
        QTest::keyClick(view_.get(), Qt::Key_Home, Qt::ControlModifier);
        QWidget* area = view_->viewport();
        QScrollBar* vertical = view_->verticalScrollBar();
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(1, 6));
        const QPoint below(10, area->height() + 300);
        QMouseEvent move(QEvent::MouseMove, below, area->mapToGlobal(below), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(area, &move);
        QVERIFY(vertical->value() <= 1);     // far below, yet one line
        QTRY_VERIFY(vertical->value() >= 4); // and more while the mouse stays there
        QTest::mouseRelease(area, Qt::LeftButton, {}, below);
        const int stopped = vertical->value();
        QTest::qWait(200);
        QCOMPARE(vertical->value(), stopped);
        QVERIFY(view_->selectedText().startsWith(QLatin1String("line 0\nline 1\n")));
    }

    void theInputMethodSeesTheCaret() {
        append(*view_, "text\n");
        view_->setSelection(0, 0);
        // The query goes through the QWidget interface. The caret rectangle must be in widget
        // coordinates: the viewport's offset plus the same 4-pixel margin the mouse tests assume.
        const QRect caret =
            static_cast<QWidget*>(view_.get())->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QCOMPARE(caret.topLeft(), view_->viewport()->geometry().topLeft() + QPoint(4, 4));
    }

    // After 1000 lines the view is scrolled to the bottom, and firstVisibleLine equals the scroll
    // value, so the vertical bar counts lines.
    void appendedTextScrollsIntoView() {
        QByteArray lines;
        for (int i = 0; i < 1000; ++i)
            lines += "line " + QByteArray::number(i) + "\n";
        append(*view_, lines);
        QScrollBar* vertical = view_->verticalScrollBar();
        QVERIFY(vertical->maximum() > 900);
        QCOMPARE(vertical->value(), vertical->maximum());
        QCOMPARE(view_->firstVisibleLine(), vertical->maximum());

        view_->setFocus();
        QTest::keyClick(view_.get(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(vertical->value(), 0);
        QTest::keyClick(view_.get(), Qt::Key_PageDown);
        QVERIFY(view_->cursorPosition() > 0);
        QVERIFY(vertical->value() > 0);

        QScrollBar* horizontal = view_->horizontalScrollBar();
        QCOMPARE(horizontal->maximum(), 0);
        // Only the 600-character line makes a horizontal range. After the append the caret is on
        // the empty last line, so Up reaches the long line and End scrolls right to its end.
        append(*view_, QByteArray(600, 'x') + "\n");
        QVERIFY(horizontal->maximum() > 0);
        QTest::keyClick(view_.get(), Qt::Key_Up);
        QTest::keyClick(view_.get(), Qt::Key_End);
        QVERIFY(horizontal->value() > 0);

        // Clear must reset both bars to no range and to position 0.
        view_->command(CMD_CLEAR);
        QCOMPARE(vertical->maximum(), 0);
        QCOMPARE(horizontal->value(), 0);
        QCOMPARE(horizontal->maximum(), 0); // nothing left to scroll to
    }

    // Counts the pixels of the viewport's picture in each scheme. There must be plenty of
    // background and ink, and stray colours below a tenth of the ink.
    void paintsTheTextInItsColours() {
        view_->applyRunColours();
        append(*view_, "MMMMMMMM mapped line\nsecond line\n");
        auto shot = [this] { return view_->viewport()->grab().toImage(); };
        PixelCount light = countInk(shot(), OLD_LACE, Qt::black);
        QVERIFY2(light.background > 1000, qPrintable(light.describe()));
        QVERIFY2(light.ink > 100, qPrintable(light.describe()));
        QVERIFY2(light.other * 10 < light.ink, qPrintable(light.describe()));
        view_->command(CMD_TOGGLE);
        PixelCount dark = countInk(shot(), Qt::black, OLD_LACE);
        QVERIFY2(dark.background > 1000, qPrintable(dark.describe()));
        QVERIFY2(dark.ink > 100, qPrintable(dark.describe()));
        QVERIFY2(dark.other * 10 < dark.ink, qPrintable(dark.describe()));
        // With both colours equal, the background count is the number of pixels in the inactive
        // highlight colour. It must be none before Select All and many after.
        const QColor highlight = view_->palette().color(QPalette::Inactive, QPalette::Highlight);
        QCOMPARE(countInk(shot(), highlight, highlight).background, 0);
        view_->command(CMD_SELECT_ALL);
        QVERIFY(countInk(shot(), highlight, highlight).background > 100);
    }

  private:
    // Created in init and destroyed in cleanup, after the view.
    std::unique_ptr<TempConfigHome> home_;
    // A fresh, shown, bound view for each test function.
    std::unique_ptr<CQORRichEdit> view_;
};

// The view inside the dialog: runs, keys and colours.
class ResultsViewInDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // Waits until the dialog is the active window so that focus and key tests behave. view_ points
    // into the dialog, which owns it. oneMap_ is what a single read of the fixture is expected to
    // show.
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

    // A press alone is enough to bring up the menu here; no release is sent.
    void startsWithSmallFontAndCourierChecked() {
        PopupMenuRecorder menus;
        QTest::mousePress(view_->viewport(), Qt::RightButton, {}, QPoint(30, 30));
        QCOMPARE(menus.menus.size(), 1);
        QVERIFY(
            menuToString(menus.menus[0]).contains(QString::fromLatin1(FONT_MENU_SMALL_COURIER)));
    }

    // The view's base stays white until the first run applies the scheme. A run after Toggle uses
    // the scheme-1 colours.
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

    // Clear is picked from a menu brought up by a press. The next run must show exactly one map
    // again, with no remains of the first.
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

    // The second run appends its map after the first, drops the selection and leaves the caret at
    // the end.
    void aRunDuringASelectionAppendsAtTheEnd() {
        read();
        selectRange(*view_, 3, 40);
        read();
        QCOMPARE(viewText(view_), oneMap_ + oneMap_);
        QVERIFY(!view_->hasSelection());
        QCOMPARE(view_->cursorPosition(), view_->length());
    }

    // Escape must not close the dialog, Return must not press the default button and Tab must not
    // move focus. Return and Tab are typed into the view as "\n\t". Alt+R must not start a run
    // either; its output would contain "Attempting".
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
    // Runs the dialog by clicking its control named readFileButton.
    void read() { clickControl(controlNamed(*dialog_, "readFileButton")); }

    std::unique_ptr<TempConfigHome> home_;
    std::unique_ptr<CVEVOdaDlg> dialog_;
    // Owned by dialog_. It becomes dangling once cleanup resets the dialog.
    CQORRichEdit* view_ = nullptr;
    QString oneMap_;
};

// One QApplication serves both test classes. Each object is destroyed before the next class runs.
// The process returns 1 if either class reports any failure.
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
