// CQORRichEdit: the results view. Every run appends its map at the end through the output
// sink; the user reads, edits and copies the text, and changes font, size and colours from a
// context menu built afresh at each right click.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QColor>
#include <QPlainTextEdit>
#include <QTextCharFormat>

#include "run/output_sink.h"
#include "ui/font_holder.h"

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
};

struct ColourScheme {
    QColor background;
    QColor text;
};

class CQORRichEdit : public QPlainTextEdit, public OutputSink {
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

    // At the start of each run: the scheme's background and default text colours.
    void applyRunColours();

    void command(int id);
    // The context menu as it stands now; the caller owns it.
    QMenu* buildContextMenu();

    int colourScheme() const { return scheme_; }
    int fontPoints() const { return points_; }
    const char* fontFace() const { return face_; }
    const CQORFontHolder* fontHolder() const { return holder_.get(); }
    const QTextCharFormat& defaultCharFormat() const { return defaultFormat_; }

  protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    void flushPending(bool all);
    void insertAtEnd(const char* bytes, size_t n);
    void setBackground();
    void setDefaultFormat();
    void rebuildFont();
    void recolour();

    std::unique_ptr<CQORFontHolder> holder_;
    int scheme_ = 0;
    uint16_t points_ = 8;
    const char* face_;
    QTextCharFormat defaultFormat_;
    std::string pending_; // bytes not yet in the view
    int batchDepth_ = 0;
};
