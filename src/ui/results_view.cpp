/*
 * Holds the results view's text and its commands. Appended UTF-8 bytes wait in pending_.
 * flushPending passes on only whole characters and line breaks, and insertAtEnd folds each "\r\n"
 * or lone "\r" into '\n' before adding them to text_. User edits all go through replaceSelection,
 * which writes an EditRecord (or extends a typing one) before changing text_. Undo and redo replay
 * those records through replaceRange. Every change ends in textChanged, which collapses the
 * selection and scrolls to the caret. The context menu is rebuilt at each use, and its choices
 * come back through command, which flushes first so each command sees the whole text.
 */
#include "ui/results_view.h"

#include <algorithm>
#include <cstring>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

// Index 1 swaps the two colours of index 0. scheme_, defaultColours_, emptyColours_ and each run's
// colours are indices into this array, so Toggle only flips between 0 and 1.
const ColourScheme CQORRichEdit::SCHEMES[2] = {
    {QColor(253, 245, 230), QColor(0, 0, 0)},
    {QColor(0, 0, 0), QColor(253, 245, 230)},
};
// buildContextMenu checks these faces by pointer, not by string, so face_ must always be set from
// one of these constants for a check mark to show.
const char* const CQORRichEdit::FACE_LUCIDA = "Lucida Console";
const char* const CQORRichEdit::FACE_COURIER = "Courier New";
const char* const CQORRichEdit::FACE_FIXED = "FixedSys";
const char* const CQORRichEdit::FACE_MS_DEFAULT = "Microsoft Sans Serif";
const char* const CQORRichEdit::FACE_ARIAL = "arial";

namespace {

// Bytes gathered while a batch is open before they go into the view.
constexpr size_t BATCH_BYTES = 256 * 1024;

// How many leading bytes of `bytes` can go into the view now: a final "\r" may be the first
// half of "\r\n", and a final UTF-8 sequence may be incomplete; both wait for what follows.
size_t completePrefix(const std::string& bytes) {
    // Scans back at most four bytes for the last byte that is not a UTF-8 continuation. For a tail
    // of E2 82, back=2 finds E2, which wants 3 bytes but has 2, so both are held back. If all four
    // tail bytes are continuations, lead stays n and nothing is cut.
    size_t n = bytes.size();
    size_t lead = n;
    for (size_t back = 1; back <= 4 && back <= n; ++back) {
        unsigned char c = static_cast<unsigned char>(bytes[n - back]);
        if ((c & 0xC0) != 0x80) {
            lead = n - back;
            break;
        }
    }
    if (lead < n) {
        unsigned char c = static_cast<unsigned char>(bytes[lead]);
        size_t want = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        if (n - lead < want)
            n = lead;
    }
    // Checked after the UTF-8 cut, so a '\r' just before an incomplete sequence is held back with
    // it.
    if (n > 0 && bytes[n - 1] == '\r')
        --n;
    return n;
}

// The command id rides in the action's data, and mousePressEvent reads it back with toInt. Only a
// checked item is made checkable, so unchecked items show no box.
QAction* addCommand(QMenu* menu, const char* text, int id, bool checked = false) {
    QAction* action = menu->addAction(QString::fromLatin1(text));
    action->setData(id);
    if (checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    return action;
}

} // namespace

// The scroll bars always show, and the right button is handled in mousePressEvent, which is why
// the widget's own context menu is turned off.
CQORRichEdit::CQORRichEdit(QWidget* parent)
    : QAbstractScrollArea(parent), holder_(std::make_unique<CQORFontHolder>()),
      face_(FACE_COURIER) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The menu opens on the right button press; no other context menu belongs here.
    setContextMenuPolicy(Qt::PreventContextMenu);
    updateMetrics();
}

CQORRichEdit::~CQORRichEdit() = default;

// Queued, so the font is built once the event loop runs. command flushes, sets 8 points and calls
// rebuildFont, which also recolours the text.
void CQORRichEdit::bind() {
    QMetaObject::invokeMethod(
        this, [this] { command(CMD_SMALL_FONT); }, Qt::QueuedConnection);
}

// Even with no batch open, flushPending(false) may hold back a trailing '\r' or a partial
// character until the next append. Inside a batch, the bytes go in once BATCH_BYTES have gathered.
void CQORRichEdit::append(const char* text, size_t n) {
    pending_.append(text, n);
    if (batchDepth_ == 0 || pending_.size() >= BATCH_BYTES)
        flushPending(false);
}

void CQORRichEdit::endBatch() {
    // Batches nest, so only the outermost close flushes. It flushes everything, a held '\r' or
    // partial character included. A close at depth 0 is ignored.
    if (batchDepth_ > 0 && --batchDepth_ == 0) {
        flushPending(true);
        text_.squeeze(); // a map of millions of lines leaves up to half its room spare
    }
}

void CQORRichEdit::flushPending(bool all) {
    if (pending_.empty())
        return;
    // n is 0 when pending_ holds only a '\r' or the start of a character; the bytes then stay for
    // the next call.
    size_t n = all ? pending_.size() : completePrefix(pending_);
    if (n == 0)
        return;
    insertAtEnd(pending_.data(), n);
    // Drops only the bytes handed on; any held-back tail stays at the front for the next append.
    pending_.erase(0, n);
}

void CQORRichEdit::insertAtEnd(const char* bytes, size_t n) {
    // "\r\n" and a lone "\r" are one line break each, as in the rich edit control. Most maps
    // have none, and their bytes go in as they are.
    const char* from = bytes;
    const char* const end = bytes + n;
    // memchr keeps the common case, with no '\r' at all, free of any copying.
    const void* cr = std::memchr(from, '\r', n);
    if (cr != nullptr) {
        // lines_ is reused across flushes; n is enough room because folding never lengthens the
        // text.
        lines_.clear();
        lines_.reserve(n);
        while (cr != nullptr) {
            const char* at = static_cast<const char*>(cr);
            lines_.append(from, at);
            lines_ += '\n';
            // Skips the '\n' of a pair. For "a\r\nb\rc" the loop builds "a\nb\nc".
            from = at + 1 < end && at[1] == '\n' ? at + 2 : at + 1;
            cr = std::memchr(from, '\r', static_cast<size_t>(end - from));
        }
        lines_.append(from, end);
        bytes = lines_.data();
        n = lines_.size();
    }
    // Appended text is never undone, and the user's selection gives way to the caret at the
    // end.
    text_.appendUtf8(bytes, static_cast<qsizetype>(n), defaultColours_);
    // The caret moves to the end in textChanged below, and sealing keeps later typing from joining
    // a record made before the append.
    history_.seal();
    textChanged(text_.length());
}

// Compares colour values, not scheme indices. An empty text has no runs and counts as all in any
// colours.
bool CQORRichEdit::allTextIn(const ColourScheme& colours) const {
    for (const ColourRun& run : text_.runs()) {
        const ColourScheme& has = SCHEMES[run.colours];
        if (has.text != colours.text || has.background != colours.background)
            return false;
    }
    return true;
}

QString CQORRichEdit::selectedText() const {
    // Ordered, because the anchor may lie after the caret when the user selects backwards.
    return text_.mid(std::min(anchor_, caret_), std::max(anchor_, caret_));
}

void CQORRichEdit::setSelection(qsizetype anchor, qsizetype caret) {
    // Flushes first so that positions count the held bytes too. moveCaret with select=true keeps
    // the clamped anchor and clamps the caret.
    flush();
    anchor_ = std::clamp<qsizetype>(anchor, 0, text_.length());
    moveCaret(caret, true);
}

bool CQORRichEdit::find(QStringView needle, bool forward, Qt::CaseSensitivity cs, bool* wrapped) {
    flush();
    *wrapped = false;
    auto forwardFrom = [&](qsizetype from) { return text_.findForward(needle, from, cs); };
    auto backwardTo = [&](qsizetype to) { return text_.findBackward(needle, to, cs); };
    // Searching forward from start+1 skips the current match but can still find one that overlaps
    // it. In "aaa" with "aa" selected at 0, the next match found is at 1. Backward, the search to
    // end-1 excludes a match that ends where the selection ends.
    const qsizetype start = std::min(anchor_, caret_);
    const qsizetype end = std::max(anchor_, caret_);
    qsizetype pos;
    if (forward) {
        pos = forwardFrom(start != end ? start + 1 : caret_);
        // The wrap runs over the whole text, so a lone match that is already selected is found
        // again, and wrapped is set.
        if (pos < 0) {
            pos = forwardFrom(0);
            *wrapped = pos >= 0;
        }
    } else {
        pos = backwardTo(start != end ? end - 1 : caret_);
        if (pos < 0) {
            pos = backwardTo(text_.length());
            *wrapped = pos >= 0;
        }
    }
    if (pos < 0)
        return false;
    // The caret lands at the match's end, with the anchor at its start.
    setSelection(pos, pos + needle.size());
    return true;
}

// Sets Base because the constructor gave the viewport the Base background role.
void CQORRichEdit::setBackground() {
    QPalette p = palette();
    p.setColor(QPalette::Base, SCHEMES[scheme_].background);
    setPalette(p);
}

void CQORRichEdit::applyRunColours() {
    // Held bytes from the last run go in before defaultColours_ changes, since insertAtEnd appends
    // in defaultColours_.
    flush();
    setBackground();
    defaultColours_ = emptyColours_ = scheme_;
}

void CQORRichEdit::rebuildFont() {
    // The old font is deleted before the new one is made. A null result falls back to the default
    // QFont rather than leaving the old one.
    holder_->deleteFont();
    const QFont* font = holder_->createFont(face_, points_);
    setFont(font != nullptr ? *font : QFont());
    recolour();
}

// Every character takes scheme_ and the undo history is emptied. The caret goes to the start.
void CQORRichEdit::recolour() {
    text_.setAllColours(scheme_);
    emptyColours_ = scheme_;
    history_.clear();
    textChanged(0);
}

void CQORRichEdit::replaceSelection(QStringView s, bool typing) {
    const qsizetype from = std::min(anchor_, caret_);
    const qsizetype to = std::max(anchor_, caret_);
    if (from == to && s.isEmpty())
        return;
    // New text takes the colours of the character before it, as typing does in the control.
    const int colours = from < to || from == 0 ? text_.coloursAt(from, emptyColours_)
                                               : text_.coloursAt(from - 1, emptyColours_);
    // Only typed text with nothing selected can join a typing record ending at the caret, and only
    // in the same colours, so typing "abc" makes one undo step.
    EditRecord* joined = typing && from == to ? history_.typingEndingAt(from) : nullptr;
    if (joined != nullptr && joined->insertedColours == colours) {
        joined->inserted += s;
    } else {
        EditRecord edit;
        edit.pos = from;
        // The removed text and its colour runs are captured before remove destroys them, so that
        // undo can restore both.
        edit.removed = text_.mid(from, to);
        edit.removedRuns = text_.runsIn(from, to);
        edit.inserted = s.toString();
        edit.insertedColours = colours;
        edit.typing = typing;
        history_.record(std::move(edit));
    }
    // The caret ends just after the inserted text.
    text_.remove(from, to);
    text_.insert(from, s, colours);
    textChanged(from + s.size());
}

// Undo takes out the edit's inserted characters and puts back what it removed, in its original
// runs.
void CQORRichEdit::undo() {
    if (const EditRecord* edit = history_.undo())
        replaceRange(edit->pos, edit->inserted.size(), edit->removed, edit->removedRuns);
}

// Redo takes out the restored text and puts back the inserted text as one run, from offset 0, in
// the colours it was typed in.
void CQORRichEdit::redo() {
    if (const EditRecord* edit = history_.redo())
        replaceRange(edit->pos, edit->removed.size(), edit->inserted, {{0, edit->insertedColours}});
}

void CQORRichEdit::replaceRange(qsizetype pos, qsizetype n, const QString& s,
                                const std::vector<ColourRun>& runs) {
    text_.remove(pos, pos + n);
    text_.insert(pos, s, runs);
    textChanged(pos + s.size());
}

// preferredX_ is reset so that the next Up or Down measures the caret afresh.
void CQORRichEdit::textChanged(qsizetype caret) {
    anchor_ = caret_ = caret;
    preferredX_ = -1;
    if (text_.length() == 0)
        widestSeen_ = 0; // an empty view scrolls nowhere
    updateScrollBars();
    ensureCaretVisible();
    viewport()->update();
}

void CQORRichEdit::copy() const {
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void CQORRichEdit::cut() {
    if (!hasSelection())
        return;
    // Copies before replaceSelection removes the selected text.
    copy();
    replaceSelection(QStringView(), false);
}

void CQORRichEdit::paste(QClipboard::Mode mode) {
    const QMimeData* clip = QApplication::clipboard()->mimeData(mode);
    if (clip == nullptr || !clip->hasText())
        return;
    // Pasted line breaks of any kind become the view's own.
    QString pasted = clip->text();
    // "\r\n" must be replaced before the lone '\r', or each pair would become two line breaks. For
    // example, "a\r\nb\rc" becomes "a\nb\nc".
    pasted.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    pasted.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    replaceSelection(pasted, false);
}

// Does not flush; keyPressEvent and command flush before they call this.
void CQORRichEdit::selectAll() {
    anchor_ = 0;
    moveCaret(text_.length(), true);
}

void CQORRichEdit::command(int id) {
    // Every command acts on the whole text, held bytes included.
    flush();
    switch (id) {
    case CMD_SAVE_AS:
        if (onSaveAs)
            onSaveAs();
        break;
    case CMD_CUT:
        cut();
        break;
    case CMD_COPY:
        copy();
        break;
    case CMD_PASTE:
        paste();
        break;
    case CMD_REFRESH:
        // Refresh only resets which colours new text takes; existing text keeps its colours.
        defaultColours_ = emptyColours_ = scheme_;
        break;
    case CMD_CLEAR:
        // Selects everything and replaces it with nothing, so Clear is recorded and can be undone.
        anchor_ = 0;
        caret_ = text_.length();
        replaceSelection(QStringView(), false);
        break;
    case CMD_SELECT_ALL:
        selectAll();
        break;
    case CMD_INSERT_COMMENT: // offered, but inserts nothing
        break;
    case CMD_LARGE_FONT:
    case CMD_MEDIUM_FONT:
    case CMD_SMALL_FONT:
        // Large is 12 points, Medium 10 and Small 8. buildContextMenu matches these same values
        // for its check marks.
        points_ = id == CMD_LARGE_FONT ? 12 : id == CMD_MEDIUM_FONT ? 10 : 8;
        rebuildFont();
        break;
    case CMD_FACE_ARIAL:
    case CMD_FACE_FIXED:
    case CMD_FACE_COURIER:
    case CMD_FACE_LUCIDA:
    case CMD_FACE_MS_DEFAULT: {
        // The order must follow CMD_FACE_ARIAL through CMD_FACE_MS_DEFAULT, 30 to 34. For example,
        // id 32 gives index 2, which is Courier.
        static const char* const faces[] = {FACE_ARIAL, FACE_FIXED, FACE_COURIER, FACE_LUCIDA,
                                            FACE_MS_DEFAULT};
        face_ = faces[id - CMD_FACE_ARIAL];
        rebuildFont();
        break;
    }
    case CMD_UNDO:
        undo();
        break;
    case CMD_REDO:
        redo();
        break;
    case CMD_TOGGLE:
        // Flips between the two schemes. recolour then repaints all text in the new one and
        // empties the undo history.
        scheme_ = scheme_ == 1 ? 0 : 1;
        setBackground();
        recolour();
        break;
    default:
        break;
    }
}

QMenu* CQORRichEdit::buildContextMenu() {
    flush();
    // The menu has this view as its parent, but the caller deletes it once the choice is made.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("resultsMenu"));
    // With no selection the menu offers Refresh, Clear, Select All and Insert; with one it offers
    // Copy and Cut.
    if (!hasSelection()) {
        addCommand(menu, "&Refresh", CMD_REFRESH);
        menu->addSeparator();
        addCommand(menu, "Clear", CMD_CLEAR);
        addCommand(menu, "Select All", CMD_SELECT_ALL);
        QMenu* insert = menu->addMenu(QStringLiteral("Insert..."));
        addCommand(insert, "Insert Comment", CMD_INSERT_COMMENT);
        insert->addSeparator();
    } else {
        addCommand(menu, "Copy", CMD_COPY);
        menu->addSeparator();
        addCommand(menu, "Cut", CMD_CUT);
    }
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    // Paste is offered only while the clipboard holds plain text.
    if (clip != nullptr && clip->hasFormat(QStringLiteral("text/plain")))
        addCommand(menu, "&Paste", CMD_PASTE);

    menu->addSeparator();
    QMenu* fonts = menu->addMenu(QStringLiteral("Font Menu"));
    // Only the current large size gets an accelerator in its label.
    addCommand(fonts, points_ == 12 ? "&Large Font" : "Large Font", CMD_LARGE_FONT, points_ == 12);
    addCommand(fonts, "Medium Font", CMD_MEDIUM_FONT, points_ == 10);
    addCommand(fonts, "Small Font", CMD_SMALL_FONT, points_ == 8);
    fonts->addSeparator();
    addCommand(fonts, "Lucida", CMD_FACE_LUCIDA, face_ == FACE_LUCIDA);
    addCommand(fonts, "Courier", CMD_FACE_COURIER, face_ == FACE_COURIER);
    addCommand(fonts, "Fixed", CMD_FACE_FIXED, face_ == FACE_FIXED);
    addCommand(fonts, "MS Default", CMD_FACE_MS_DEFAULT, face_ == FACE_MS_DEFAULT);
    addCommand(fonts, "Arial", CMD_FACE_ARIAL, face_ == FACE_ARIAL);

    menu->addSeparator();
    // Undo is always listed, while Redo appears only when there is something to redo.
    addCommand(menu, "Undo", CMD_UNDO);
    if (history_.canRedo())
        addCommand(menu, "Redo", CMD_REDO);
    menu->addSeparator();
    addCommand(menu, "Toggle", CMD_TOGGLE);
    // Save As appears only when the owner has set onSaveAs.
    if (onSaveAs) {
        menu->addSeparator();
        addCommand(menu, "Save &As...", CMD_SAVE_AS);
    }
    return menu;
}
