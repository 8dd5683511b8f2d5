// The results view's keyboard and mouse: moving the caret, selecting, typing, and the right
// button's context menu.
#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextLayout>

#include "ui/modal_boxes.h"
#include "ui/results_view.h"

namespace {

// Text a key may type: printable characters and the tab, not a control-key chord.
bool typedText(const QKeyEvent* e) {
    // Keypad and group-switch modifiers are dropped, so keypad digits and layout-switched keys
    // still type. Ctrl alone, Ctrl+Shift or any Meta counts as a chord. Ctrl with Alt does not, so
    // such combinations type their text.
    Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier) ||
        (mods & Qt::MetaModifier) != 0)
        return false;
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    // Surrogates are let through because isPrint fails on each half, and a character beyond the
    // basic plane arrives as a pair.
    for (QChar c : text) {
        if (!c.isPrint() && c != QLatin1Char('\t') && !c.isSurrogate())
            return false;
    }
    return true;
}

} // namespace

// Accepting ShortcutOverride makes the key arrive as a key press instead of firing a shortcut.
// Only keys listed in dialogKeys_ go on to the base class and the dialog's shortcuts.
bool CQORRichEdit::event(QEvent* e) {
    // The view wants every key while it has the focus: no shortcut of the dialog takes one.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (dialogKeys_.contains(QKeySequence(key->keyCombination())))
            return QAbstractScrollArea::event(e);
        e->accept();
        return true;
    }
    return QAbstractScrollArea::event(e);
}

bool CQORRichEdit::focusNextPrevChild(bool) {
    // Returning false keeps the focus here, so Tab reaches keyPressEvent and the tab types itself
    // through typedText.
    return false; // Tab and Backtab are keys of the view, not focus moves
}

void CQORRichEdit::keyPressEvent(QKeyEvent* e) {
    // Flushes first so that moves and edits count the held bytes too. Movement keys are tried
    // first, then edit keys, and only then typing.
    flush();
    if (!moveKey(e) && !editKey(e) && typedText(e))
        replaceSelection(e->text(), true);
    restartBlink();
    // Enter, Escape and the rest stay here instead of reaching the dialog.
    e->accept();
}

// The matches come from the platform's standard bindings through QKeySequence. The first entry
// that matches wins.
bool CQORRichEdit::moveKey(QKeyEvent* e) {
    struct KeyMove {
        QKeySequence::StandardKey key;
        Move move;
        bool select;
    };
    static const KeyMove moves[] = {
        {QKeySequence::MoveToNextChar, Move::NextChar, false},
        {QKeySequence::MoveToPreviousChar, Move::PreviousChar, false},
        {QKeySequence::MoveToNextWord, Move::NextWord, false},
        {QKeySequence::MoveToPreviousWord, Move::PreviousWord, false},
        {QKeySequence::MoveToNextLine, Move::NextLine, false},
        {QKeySequence::MoveToPreviousLine, Move::PreviousLine, false},
        {QKeySequence::MoveToNextPage, Move::NextPage, false},
        {QKeySequence::MoveToPreviousPage, Move::PreviousPage, false},
        {QKeySequence::MoveToStartOfLine, Move::StartOfLine, false},
        {QKeySequence::MoveToEndOfLine, Move::EndOfLine, false},
        {QKeySequence::MoveToStartOfDocument, Move::StartOfText, false},
        {QKeySequence::MoveToEndOfDocument, Move::EndOfText, false},
        {QKeySequence::SelectNextChar, Move::NextChar, true},
        {QKeySequence::SelectPreviousChar, Move::PreviousChar, true},
        {QKeySequence::SelectNextWord, Move::NextWord, true},
        {QKeySequence::SelectPreviousWord, Move::PreviousWord, true},
        {QKeySequence::SelectNextLine, Move::NextLine, true},
        {QKeySequence::SelectPreviousLine, Move::PreviousLine, true},
        {QKeySequence::SelectNextPage, Move::NextPage, true},
        {QKeySequence::SelectPreviousPage, Move::PreviousPage, true},
        {QKeySequence::SelectStartOfLine, Move::StartOfLine, true},
        {QKeySequence::SelectEndOfLine, Move::EndOfLine, true},
        {QKeySequence::SelectStartOfDocument, Move::StartOfText, true},
        {QKeySequence::SelectEndOfDocument, Move::EndOfText, true},
    };
    for (const KeyMove& m : moves) {
        if (!e->matches(m.key))
            continue;
        // Left and Right on a selection first drop it at its near end.
        if (!m.select && hasSelection() &&
            (m.move == Move::PreviousChar || m.move == Move::NextChar)) {
            moveCaret(m.move == Move::PreviousChar ? std::min(anchor_, caret_)
                                                   : std::max(anchor_, caret_),
                      false);
            return true;
        }
        // moveCaret resets preferredX_, so the column is saved before the move and restored after.
        // For example, Down from x=80 onto a line only 30 pixels wide, then Down again, lands back
        // at x=80.
        const bool vertical = m.move == Move::NextLine || m.move == Move::PreviousLine ||
                              m.move == Move::NextPage || m.move == Move::PreviousPage;
        if (vertical && preferredX_ < 0)
            preferredX_ = caretX();
        const int keepX = vertical ? preferredX_ : -1;
        moveCaret(moved(m.move), m.select);
        preferredX_ = keepX;
        return true;
    }
    return false;
}

// Returns false for any key it does not handle, so keyPressEvent can try it as typed text.
bool CQORRichEdit::editKey(QKeyEvent* e) {
    if (e->matches(QKeySequence::Copy)) {
        copy();
    } else if (e->matches(QKeySequence::Cut)) {
        cut();
    } else if (e->matches(QKeySequence::Paste)) {
        paste();
    } else if (e->matches(QKeySequence::Undo)) {
        undo();
    } else if (e->matches(QKeySequence::Redo)) {
        redo();
    } else if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
        // With nothing selected, the anchor is set to where the move would land, and
        // replaceSelection deletes between it and the caret; Ctrl widens this to a word. At the
        // text's start, Backspace gives an empty range, and replaceSelection does nothing.
        if (!hasSelection()) {
            const bool back = e->key() == Qt::Key_Backspace;
            const bool word = (e->modifiers() & Qt::ControlModifier) != 0;
            qsizetype to = back ? (word ? moved(Move::PreviousWord) : moved(Move::PreviousChar))
                                : (word ? moved(Move::NextWord) : moved(Move::NextChar));
            anchor_ = to;
        }
        replaceSelection(QStringView(), false);
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The line break is not recorded as typing, so it never joins the typing record before it.
        replaceSelection(u"\n", false);
    } else if (e->key() == Qt::Key_Escape) {
        // kept from the dialog, and does nothing here
    } else {
        return false;
    }
    return true;
}

// toLine lays out the target line and adds the offset that xToCursor finds for the kept column to
// the line's start.
qsizetype CQORRichEdit::moved(Move move) {
    const qsizetype end = text_.length();
    const qsizetype line = text_.lineOf(caret_);
    // Up, Down and the page keys land on the column Up and Down keep.
    auto toLine = [this](qsizetype target) {
        const int x = preferredX_ >= 0 ? preferredX_ : caretX();
        QTextLayout layout;
        layoutLine(target, layout);
        return text_.lineStart(target) + layout.lineAt(0).xToCursor(x);
    };
    switch (move) {
    case Move::NextChar: {
        qsizetype next = std::min(caret_ + 1, end);
        // Steps over a low surrogate so the caret never splits a pair. For example, with a pair at
        // 4 and 5 and the caret at 4, the next position is 6.
        if (next < end && text_.at(next).isLowSurrogate())
            ++next;
        return next;
    }
    case Move::PreviousChar: {
        // Steps back over a pair: from 6, position 5 is a low surrogate, so the caret goes to 4.
        qsizetype previous = std::max<qsizetype>(caret_ - 1, 0);
        if (previous > 0 && text_.at(previous).isLowSurrogate())
            --previous;
        return previous;
    }
    case Move::NextWord:
        return wordEnd(caret_);
    case Move::PreviousWord:
        return wordStart(caret_);
    case Move::NextLine:
        // Down on the last line goes to the end of the text, and Up on the first line goes to its
        // start.
        return line + 1 < text_.lineCount() ? toLine(line + 1) : end;
    case Move::PreviousLine:
        return line > 0 ? toLine(line - 1) : 0;
    case Move::NextPage:
    case Move::PreviousPage: {
        const qsizetype page = visibleLines();
        const qsizetype target = std::clamp<qsizetype>(
            move == Move::NextPage ? line + page : line - page, 0, text_.lineCount() - 1);
        if (target == line) // already on the first or last line: to the text's start or end
            return move == Move::NextPage ? end : 0;
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(bar->value() + static_cast<int>(target - line));
        return toLine(target);
    }
    case Move::StartOfLine:
        return text_.lineStart(line);
    case Move::EndOfLine:
        return text_.lineEnd(line);
    case Move::StartOfText:
        return 0;
    case Move::EndOfText:
        return end;
    }
    return caret_;
}

// Sealing here ends any typing record, so text typed after a caret move is undone on its own.
// preferredX_ is cleared; moveKey restores it for vertical moves.
void CQORRichEdit::moveCaret(qsizetype pos, bool select) {
    caret_ = std::clamp<qsizetype>(pos, 0, text_.length());
    if (!select)
        anchor_ = caret_;
    history_.seal();
    preferredX_ = -1;
    ensureCaretVisible();
    viewport()->update();
}

// Skips the blanks and marks before the caret, then the word before them. Line breaks are not word
// characters, so this can cross lines. For "foo  bar" with the caret at 5, it steps back to 3,
// then to 0.
qsizetype CQORRichEdit::wordStart(qsizetype pos) const {
    while (pos > 0 && text_.classAt(pos - 1) != CharClass::Word)
        --pos;
    while (pos > 0 && text_.classAt(pos - 1) == CharClass::Word)
        --pos;
    return pos;
}

// Skips the word under the caret, then the blanks and marks after it, and stops at the next word
// or a line break. For "foo  bar" from 0, it passes "foo" to 3 and stops at 5.
qsizetype CQORRichEdit::wordEnd(qsizetype pos) const {
    const qsizetype end = text_.length();
    if (pos < end && text_.classAt(pos) == CharClass::Break)
        return pos + 1; // at a line's end, the next word move goes to the next line
    while (pos < end && text_.classAt(pos) == CharClass::Word)
        ++pos;
    while (pos < end && text_.classAt(pos) != CharClass::Word &&
           text_.classAt(pos) != CharClass::Break)
        ++pos;
    return pos;
}

// Only committed text goes into the view; text still being composed is not shown. It counts as
// typing, so it can join the typing record before it.
void CQORRichEdit::inputMethodEvent(QInputMethodEvent* e) {
    flush();
    if (!e->commitString().isEmpty())
        replaceSelection(e->commitString(), true);
    e->accept();
}

// The caret's rectangle is in widget coordinates: the viewport's corner, plus the margin, plus the
// caret's x less the horizontal scroll, with the row counted from the top line shown.
QVariant CQORRichEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle) {
        const qsizetype line = text_.lineOf(caret_) - firstVisibleLine();
        const QPoint area = viewport()->geometry().topLeft();
        return QRect(area.x() + MARGIN + caretX() - horizontalScrollBar()->value(),
                     area.y() + MARGIN + static_cast<int>(line) * lineHeight_, 1, lineHeight_);
    }
    if (query == Qt::ImEnabled)
        return true;
    return QAbstractScrollArea::inputMethodQuery(query);
}

void CQORRichEdit::mousePressEvent(QMouseEvent* e) {
    flush();
    if (e->button() == Qt::LeftButton) {
        selecting_ = true;
        // Shift keeps the anchor, so a click extends the selection.
        moveCaret(positionAt(e->position().toPoint()), (e->modifiers() & Qt::ShiftModifier) != 0);
        restartBlink();
        return;
    }
    if (e->button() == Qt::MiddleButton) {
        // On X11 the middle button pastes the text last selected anywhere.
        QClipboard* clipboard = QApplication::clipboard();
        // The middle button pastes only where the clipboard has a selection mode.
        if (clipboard->supportsSelection()) {
            moveCaret(positionAt(e->position().toPoint()), false);
            paste(QClipboard::Selection);
        }
        return;
    }
    if (e->button() != Qt::RightButton)
        return;
    activateWindow(); // the window comes to the foreground first
    QMenu* menu = buildContextMenu();
    QPoint where = e->globalPosition().toPoint();
    // id 0 means the menu was dismissed; every command's id is at least 20. The menu is deleted
    // before the command runs.
    QAction* chosen = runPopupMenu(*menu, where);
    int id = chosen != nullptr ? chosen->data().toInt() : 0;
    delete menu;
    if (id != 0)
        command(id);
}

void CQORRichEdit::mouseMoveEvent(QMouseEvent* e) {
    // Only a left-button drag that began in this view selects.
    if (!selecting_ || (e->buttons() & Qt::LeftButton) == 0)
        return;
    dragPoint_ = e->position().toPoint();
    dragTo(dragPoint_);
    // Outside the view, the selection goes on growing while the mouse stays there.
    if (viewport()->rect().contains(dragPoint_))
        dragScroll_.stop();
    else if (!dragScroll_.isActive())
        dragScroll_.start(DRAG_SCROLL_MS, this);
}

void CQORRichEdit::dragTo(QPoint point) {
    // A point past an edge counts as just past it: the view scrolls a line (or a character)
    // at a time, however far away the mouse is.
    const QRect area = viewport()->rect();
    // For example, a mouse at y=-300 counts as y=-1, just above the top edge.
    point.setX(std::clamp(point.x(), -1, area.width()));
    point.setY(std::clamp(point.y(), -1, area.height()));
    moveCaret(positionAt(point), true);
}

void CQORRichEdit::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !selecting_)
        return;
    // Where the system has a selection clipboard, the selected text is put there when the button
    // is released.
    selecting_ = false;
    dragScroll_.stop();
    QClipboard* clipboard = QApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void CQORRichEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    flush();
    // The run of word characters, blanks or other marks under the mouse; past a line's end,
    // the run that ends the line.
    qsizetype pos = positionAt(e->position().toPoint());
    // In "ab cd\n", a double click past the line's end gets position 5 (the break), which steps
    // back to 4; the word run 3..5 then selects "cd". On an empty line, pos equals the line's
    // start, so only the caret moves.
    const qsizetype lineStart = text_.lineStart(text_.lineOf(pos));
    if (pos > lineStart && (pos == text_.length() || text_.classAt(pos) == CharClass::Break))
        --pos;
    if (pos == text_.length() || text_.classAt(pos) == CharClass::Break) {
        moveCaret(pos, false);
        return;
    }
    const CharClass run = text_.classAt(pos);
    qsizetype from = pos;
    qsizetype to = pos + 1;
    // Grows the run both ways while the characters stay in the same class as the one under the
    // mouse.
    while (from > 0 && text_.classAt(from - 1) == run)
        --from;
    while (to < text_.length() && text_.classAt(to) == run)
        ++to;
    anchor_ = from;
    moveCaret(to, true);
}
