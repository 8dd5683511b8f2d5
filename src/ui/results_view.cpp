#include "ui/results_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/modal_boxes.h"

const ColourScheme CQORRichEdit::SCHEMES[2] = {
    {QColor(253, 245, 230), QColor(0, 0, 0)},
    {QColor(0, 0, 0), QColor(253, 245, 230)},
};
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
    if (n > 0 && bytes[n - 1] == '\r')
        --n;
    return n;
}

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

CQORRichEdit::CQORRichEdit(QWidget* parent)
    : QPlainTextEdit(parent), holder_(std::make_unique<CQORFontHolder>()), face_(FACE_COURIER) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(false);
    // The menu opens on the right button press; no other context menu belongs here.
    setContextMenuPolicy(Qt::PreventContextMenu);
    defaultFormat_.setForeground(SCHEMES[0].text);
    defaultFormat_.setBackground(SCHEMES[0].background);
}

CQORRichEdit::~CQORRichEdit() = default;

void CQORRichEdit::bind() {
    QMetaObject::invokeMethod(
        this, [this] { command(CMD_SMALL_FONT); }, Qt::QueuedConnection);
}

void CQORRichEdit::append(const char* text, size_t n) {
    pending_.append(text, n);
    if (batchDepth_ == 0 || pending_.size() >= BATCH_BYTES)
        flushPending(false);
}

void CQORRichEdit::endBatch() {
    if (batchDepth_ > 0 && --batchDepth_ == 0)
        flushPending(true);
}

void CQORRichEdit::flushPending(bool all) {
    if (pending_.empty())
        return;
    size_t n = all ? pending_.size() : completePrefix(pending_);
    if (n == 0)
        return;
    insertAtEnd(pending_.data(), n);
    pending_.erase(0, n);
}

void CQORRichEdit::insertAtEnd(const char* bytes, size_t n) {
    // "\r\n" and a lone "\r" are one line break each, as in the rich edit control.
    std::string lines;
    lines.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (bytes[i] == '\r') {
            lines += '\n';
            if (i + 1 < n && bytes[i + 1] == '\n')
                ++i;
        } else {
            lines += bytes[i];
        }
    }
    QTextDocument* doc = document();
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    // Appended text is never undone: it is inserted with the history switched off.
    doc->setUndoRedoEnabled(false);
    end.insertText(QString::fromUtf8(lines.data(), static_cast<qsizetype>(lines.size())),
                   defaultFormat_);
    doc->setUndoRedoEnabled(true);
    setTextCursor(end);
}

void CQORRichEdit::setBackground() {
    QPalette p = palette();
    p.setColor(QPalette::Base, SCHEMES[scheme_].background);
    setPalette(p);
}

void CQORRichEdit::setDefaultFormat() {
    defaultFormat_.setForeground(SCHEMES[scheme_].text);
    defaultFormat_.setBackground(SCHEMES[scheme_].background);
}

void CQORRichEdit::applyRunColours() {
    flush();
    setBackground();
    setDefaultFormat();
}

void CQORRichEdit::rebuildFont() {
    holder_->deleteFont();
    const QFont* font = holder_->createFont(face_, points_);
    setFont(font != nullptr ? *font : QFont());
    recolour();
}

void CQORRichEdit::recolour() {
    QTextDocument* doc = document();
    QTextCharFormat colours;
    colours.setForeground(SCHEMES[scheme_].text);
    colours.setBackground(SCHEMES[scheme_].background);
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    doc->setUndoRedoEnabled(false);
    all.mergeCharFormat(colours);
    doc->setUndoRedoEnabled(true);
    setTextCursor(QTextCursor(doc));
    doc->clearUndoRedoStacks();
}

void CQORRichEdit::command(int id) {
    flush();
    switch (id) {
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
        setDefaultFormat();
        break;
    case CMD_CLEAR: {
        QTextCursor all = textCursor();
        all.select(QTextCursor::Document);
        all.removeSelectedText();
        setTextCursor(all);
        break;
    }
    case CMD_SELECT_ALL:
        selectAll();
        ensureCursorVisible();
        break;
    case CMD_INSERT_COMMENT: // offered, but inserts nothing
        break;
    case CMD_LARGE_FONT:
    case CMD_MEDIUM_FONT:
    case CMD_SMALL_FONT:
        points_ = id == CMD_LARGE_FONT ? 12 : id == CMD_MEDIUM_FONT ? 10 : 8;
        rebuildFont();
        break;
    case CMD_FACE_ARIAL:
    case CMD_FACE_FIXED:
    case CMD_FACE_COURIER:
    case CMD_FACE_LUCIDA:
    case CMD_FACE_MS_DEFAULT: {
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
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("resultsMenu"));
    if (!textCursor().hasSelection()) {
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
    if (clip != nullptr && clip->hasFormat(QStringLiteral("text/plain")))
        addCommand(menu, "&Paste", CMD_PASTE);

    menu->addSeparator();
    QMenu* fonts = menu->addMenu(QStringLiteral("Font Menu"));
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
    addCommand(menu, "Undo", CMD_UNDO);
    if (document()->isRedoAvailable())
        addCommand(menu, "Redo", CMD_REDO);
    menu->addSeparator();
    addCommand(menu, "Toggle", CMD_TOGGLE);
    return menu;
}

bool CQORRichEdit::event(QEvent* e) {
    // The view wants every key while it has the focus: no shortcut of the dialog takes one.
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    return QPlainTextEdit::event(e);
}

void CQORRichEdit::keyPressEvent(QKeyEvent* e) {
    flush();
    QPlainTextEdit::keyPressEvent(e);
    // Enter, Escape and the rest stay here instead of reaching the dialog.
    e->accept();
}

void CQORRichEdit::mousePressEvent(QMouseEvent* e) {
    flush();
    if (e->button() != Qt::RightButton) {
        QPlainTextEdit::mousePressEvent(e);
        return;
    }
    activateWindow(); // the window comes to the foreground first
    QMenu* menu = buildContextMenu();
    QPoint where = e->globalPosition().toPoint();
    QAction* chosen = runPopupMenu(*menu, where);
    int id = chosen != nullptr ? chosen->data().toInt() : 0;
    delete menu;
    QPlainTextEdit::mousePressEvent(e);
    if (id != 0)
        command(id);
}
