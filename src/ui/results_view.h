// CQORRichEdit: the results view. Every run appends its map at the end through the output
// sink; the user reads, edits and copies the text, and changes font, size and colours from a
// context menu built afresh at each right click.
//
// The view keeps its text in a ViewText (pieces of text and a line index) and paints only the
// lines in sight, so a map of a million lines shows about as fast as it is written.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QClipboard>
#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QTextLayout>

#include "run/output_sink.h"
#include "ui/edit_history.h"
#include "ui/font_holder.h"
#include "ui/view_text.h"

class QMenu;

// Commands of the context menu.
enum ViewCommand {
    CMD_CUT = 20,
    CMD_COPY = 21,
    CMD_PASTE = 22,
    CMD_REFRESH = 23,
    CMD_CLEAR = 24,
    CMD_SELECT_ALL = 25,
    CMD_INSERT_COMMENT = 26,
    CMD_LARGE_FONT = 27,
    CMD_MEDIUM_FONT = 28,
    CMD_SMALL_FONT = 29,
    CMD_FACE_ARIAL = 30,
    CMD_FACE_FIXED = 31,
    CMD_FACE_COURIER = 32,
    CMD_FACE_LUCIDA = 33,
    CMD_FACE_MS_DEFAULT = 34,
    CMD_UNDO = 35,
    CMD_REDO = 36,
    CMD_TOGGLE = 37,
    CMD_SAVE_AS = 38,
};

struct ColourScheme {
    QColor background;
    QColor text;
};

class CQORRichEdit : public QAbstractScrollArea, public OutputSink {
  public:
    static const ColourScheme SCHEMES[2];
    static const char* const FACE_LUCIDA;
    static const char* const FACE_COURIER;
    static const char* const FACE_FIXED;
    static const char* const FACE_MS_DEFAULT;
    static const char* const FACE_ARIAL;

    explicit CQORRichEdit(QWidget* parent = nullptr);
    ~CQORRichEdit() override;

    // Called once the view stands in its dialog: posts the "Small Font" command, which sets
    // the initial font and colours as soon as events are processed.
    void bind();

    // Appends the bytes at the end, without an undo record, whatever the user has selected.
    // The bytes are UTF-8; a "\r\n" pair is one line break.
    void append(const char* text, size_t n) override;

    // While a batch is open, appended bytes are gathered and put into the view in large
    // pieces; closing it (or any command of the view) puts in the rest.
    void beginBatch() { ++batchDepth_; }
    void endBatch();
    // Puts every byte still held into the view.
    void flush() { flushPending(true); }
    // Puts the bytes held into the view up to the last whole character and line break.
    void flushComplete() { flushPending(false); }

    // "Save As..." on the context menu: offered only when the view's owner saves its text.
    std::function<void()> onSaveAs;

    // Keys the view lets its dialog's shortcuts take, though it keeps every other one.
    void setDialogKeys(const QList<QKeySequence>& keys) { dialogKeys_ = keys; }

    // At the start of each run: the scheme's background and default text colours.
    void applyRunColours();

    void command(int id);
    // The context menu as it stands now; the caller owns it.
    QMenu* buildContextMenu();

    int colourScheme() const { return scheme_; }
    int fontPoints() const { return points_; }
    const char* fontFace() const { return face_; }
    const CQORFontHolder* fontHolder() const { return holder_.get(); }
    // The colours new text takes.
    const ColourScheme& defaultColours() const { return SCHEMES[defaultColours_]; }
    // The colours of the character at `pos`.
    const ColourScheme& coloursAt(qsizetype pos) const {
        return SCHEMES[text_.coloursAt(pos, defaultColours_)];
    }
    // Whether every character has these colours.
    bool allTextIn(const ColourScheme& colours) const;

    // The text, lines ending in '\n', and the selection as anchor and caret positions.
    QString text() const { return text_.text(); }
    // The text as the view holds it, for reading it piece by piece.
    const ViewText& content() const { return text_; }
    qsizetype length() const { return text_.length(); }
    qsizetype cursorPosition() const { return caret_; }
    bool hasSelection() const { return anchor_ != caret_; }
    QString selectedText() const;
    void setSelection(qsizetype anchor, qsizetype caret);
    bool isUndoAvailable() const { return history_.canUndo(); }
    bool isRedoAvailable() const { return history_.canRedo(); }
    // The line shown at the top.
    qsizetype firstVisibleLine() const;
    // The memory the view's text takes: characters, line index and colour runs.
    qint64 heldBytes() const { return text_.heldBytes(); }

    // Selects the next (or previous) match of `needle` after (or before) the selection or the
    // caret, scrolled into view; past the end (or the top) it goes on from the other end and
    // sets `wrapped`. False when the text holds no match.
    bool find(QStringView needle, bool forward, Qt::CaseSensitivity cs, bool* wrapped);

  protected:
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    // Commands and colours.
    void flushPending(bool all);
    void insertAtEnd(const char* bytes, size_t n);
    void setBackground();
    void rebuildFont();
    void recolour();

    // Editing: every user edit replaces the selection and is recorded for Undo.
    void replaceSelection(QStringView s, bool typing);
    // After any change of the text: the caret at `caret` with nothing selected, the scroll
    // ranges updated, the caret in sight.
    void textChanged(qsizetype caret);
    // Undo and Redo: the `n` characters at `pos` give way to `s` in its colours.
    void undo();
    void redo();
    void replaceRange(qsizetype pos, qsizetype n, const QString& s,
                      const std::vector<ColourRun>& runs);
    void copy() const;
    void cut();
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);
    void selectAll();

    // The caret and the keys that move it (in results_view_keys.cpp).
    enum class Move {
        NextChar,
        PreviousChar,
        NextWord,
        PreviousWord,
        NextLine,
        PreviousLine,
        NextPage,
        PreviousPage,
        StartOfLine,
        EndOfLine,
        StartOfText,
        EndOfText,
    };
    bool moveKey(QKeyEvent* e);
    bool editKey(QKeyEvent* e);
    qsizetype moved(Move move);
    void moveCaret(qsizetype pos, bool select);
    // The caret to where the mouse selects, scrolling when it is outside the view.
    void dragTo(QPoint point);
    qsizetype wordStart(qsizetype pos) const;
    qsizetype wordEnd(qsizetype pos) const;

    // Lines on the screen (in results_view_paint.cpp).
    void layoutLine(qsizetype line, QTextLayout& layout,
                    const QList<QTextLayout::FormatRange>* formats = nullptr) const;
    qsizetype positionAt(QPoint point) const;
    int caretX() const;
    int visibleLines() const;
    void updateMetrics();
    void updateScrollBars();
    void ensureCaretVisible();
    void restartBlink();

    static constexpr int MARGIN = 4;          // around the text, in pixels
    static constexpr int DRAG_SCROLL_MS = 50; // a line a tick while the mouse selects outside

    std::unique_ptr<CQORFontHolder> holder_;
    int scheme_ = 0;
    uint16_t points_ = 8;
    const char* face_;
    int defaultColours_ = 0; // index into SCHEMES: the colours of appended text
    int emptyColours_ = 0;   // the colours the user types into an empty view

    ViewText text_;
    EditHistory history_;
    qsizetype anchor_ = 0;
    qsizetype caret_ = 0;
    int preferredX_ = -1; // the column Up and Down keep, in pixels
    bool selecting_ = false;
    QPoint dragPoint_;       // where the mouse is while it selects, in viewport pixels
    QBasicTimer dragScroll_; // scrolls while the mouse selects outside the view

    int lineHeight_ = 1;
    int charWidth_ = 1;
    int widestSeen_ = 0; // the widest line painted since the font changed, in pixels
    QBasicTimer blink_;
    bool caretShown_ = false;

    std::string pending_; // bytes not yet in the view
    std::string lines_;   // the bytes of one flush with their line breaks made '\n'
    int batchDepth_ = 0;
    QList<QKeySequence> dialogKeys_;
};
