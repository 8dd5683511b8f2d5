// The results view on the screen: only the lines in sight are laid out and painted, one
// QTextLayout each, so the cost of a paint does not depend on the size of the map.
#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include "ui/results_view.h"

namespace {

constexpr int TAB_COLUMNS = 8;        // a tab stop every eight average characters
constexpr qsizetype WIDEST = 1 << 30; // the horizontal scroll range stays an int

// A character format with a scheme's text and background colours, built for each colour run in
// paintEvent.
QTextCharFormat colourFormat(const ColourScheme& colours) {
    QTextCharFormat format;
    format.setForeground(colours.text);
    format.setBackground(colours.background);
    return format;
}

} // namespace

// The vertical scroll bar counts whole lines, not pixels, so its value is the index of the top
// line.
qsizetype CQORRichEdit::firstVisibleLine() const {
    return verticalScrollBar()->value();
}

int CQORRichEdit::visibleLines() const {
    // Never less than 1, even when the viewport is shorter than one line; for example, a height
    // minus MARGIN of 480 with lineHeight_ 16 gives 30.
    return std::max(1, (viewport()->height() - MARGIN) / lineHeight_);
}

// Lays out one line of text_ as a single unwrapped QTextLine at the origin. Callers read lineAt(0)
// and take its positions as offsets from text_.lineStart(line).
void CQORRichEdit::layoutLine(qsizetype line, QTextLayout& layout,
                              const QList<QTextLayout::FormatRange>* formats) const {
    QString shown = text_.line(line);
    // A layout always breaks at U+2028; shown as a mark of its own, the line stays one line
    // and every position keeps its place.
    shown.replace(QChar::LineSeparator, QChar(0x2424));
    layout.setText(shown);
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // Tabs advance to multiples of eight average widths, for example every 64 pixels when
    // charWidth_ is 8.
    option.setTabStopDistance(TAB_COLUMNS * charWidth_);
    layout.setTextOption(option);
    if (formats != nullptr)
        layout.setFormats(*formats);
    layout.beginLayout();
    QTextLine one = layout.createLine();
    if (one.isValid()) {
        one.setLineWidth(static_cast<qreal>(WIDEST));
        one.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

qsizetype CQORRichEdit::positionAt(QPoint point) const {
    const int dy = point.y() - MARGIN;
    // Rounds down for points above the margin too: with lineHeight_ 16, a dy of -1 or -16 gives
    // -1, and a dy of -17 gives -2.
    const qsizetype offset = dy >= 0 ? dy / lineHeight_ : -1 - (-dy - 1) / lineHeight_;
    const qsizetype line =
        std::clamp<qsizetype>(firstVisibleLine() + offset, 0, text_.lineCount() - 1);
    QTextLayout layout;
    layoutLine(line, layout);
    // Converts from viewport pixels to content pixels by adding the horizontal scroll.
    const int x = point.x() - MARGIN + horizontalScrollBar()->value();
    return text_.lineStart(line) + layout.lineAt(0).xToCursor(x);
}

int CQORRichEdit::caretX() const {
    const qsizetype line = text_.lineOf(caret_);
    QTextLayout layout;
    layoutLine(line, layout);
    const int column = static_cast<int>(caret_ - text_.lineStart(line));
    // Rounded up to whole pixels for the scroll comparisons in ensureCaretVisible and the
    // widestSeen_ update.
    return static_cast<int>(std::ceil(layout.lineAt(0).cursorToX(column)));
}

void CQORRichEdit::updateMetrics() {
    QFontMetrics metrics(font());
    // The floor of 1 keeps the divisions in visibleLines, positionAt and updateScrollBars away
    // from zero.
    lineHeight_ = std::max(1, metrics.lineSpacing());
    charWidth_ = std::max(1, metrics.averageCharWidth());
    // Widths measured in the old font no longer hold, so later paints and caret moves rebuild the
    // value.
    widestSeen_ = 0;
    updateScrollBars();
}

void CQORRichEdit::updateScrollBars() {
    const int page = visibleLines();
    QScrollBar* vertical = verticalScrollBar();
    const qsizetype lastTop = std::max<qsizetype>(0, text_.lineCount() - page);
    vertical->setRange(0, static_cast<int>(std::min<qsizetype>(lastTop, INT_MAX)));
    vertical->setPageStep(page);
    vertical->setSingleStep(1);

    // Lines not painted yet are estimated from their length in average characters.
    const qsizetype estimate = std::min(text_.longestLine(), WIDEST / charWidth_) * charWidth_;
    // The extra charWidth_ leaves room for the caret or the selected line-break mark past the
    // widest text.
    const qsizetype content = std::max<qsizetype>(widestSeen_, estimate) + 2 * MARGIN + charWidth_;
    const int width = viewport()->width();
    QScrollBar* horizontal = horizontalScrollBar();
    // Scrolling covers only what exceeds one viewport width; the range is 0 when everything fits.
    horizontal->setRange(0, static_cast<int>(std::max<qsizetype>(0, content - width)));
    horizontal->setPageStep(std::max(1, width));
    horizontal->setSingleStep(charWidth_);
}

void CQORRichEdit::ensureCaretVisible() {
    const qsizetype line = text_.lineOf(caret_);
    const qsizetype page = visibleLines();
    QScrollBar* vertical = verticalScrollBar();
    if (line < vertical->value())
        vertical->setValue(static_cast<int>(line));
    else if (line >= vertical->value() + page)
        vertical->setValue(static_cast<int>(line - page + 1));

    const int x = caretX();
    // The range is widened before the setValue calls below, which would otherwise be clamped to
    // the old maximum.
    if (x > widestSeen_) {
        widestSeen_ = x;
        updateScrollBars();
    }
    QScrollBar* horizontal = horizontalScrollBar();
    // The usable width leaves out both margins and one character, and is at least 1.
    const int width = std::max(1, viewport()->width() - 2 * MARGIN - charWidth_);
    if (x < horizontal->value())
        horizontal->setValue(x);
    else if (x > horizontal->value() + width)
        horizontal->setValue(x - width);
}

void CQORRichEdit::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    // Selection colours follow focus, so an unfocused view shows the inactive highlight.
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QBrush highlight = palette().brush(group, QPalette::Highlight);
    QTextCharFormat selected;
    selected.setBackground(highlight);
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    // The caret takes the pen: the scheme's text colour shows on the scheme's background.
    painter.setPen(SCHEMES[scheme_].text);

    // The selection spans from anchor to caret, whichever way it was made.
    const qsizetype selFrom = std::min(anchor_, caret_);
    const qsizetype selTo = std::max(anchor_, caret_);
    const int left = MARGIN - horizontalScrollBar()->value();
    const int bottom = viewport()->height();
    int widest = widestSeen_;
    QList<QTextLayout::FormatRange> colours;
    QList<QTextLayout::FormatRange> selection;
    int y = MARGIN;
    // Stops after the last line, or at the first line that would start below the viewport.
    for (qsizetype line = firstVisibleLine(); line < text_.lineCount() && y < bottom;
         ++line, y += lineHeight_) {
        const qsizetype start = text_.lineStart(line);
        const qsizetype end = text_.lineEnd(line);
        colours.clear();
        const std::vector<ColourRun> runs = text_.runsIn(start, end);
        for (size_t i = 0; i < runs.size(); ++i) {
            // Run starts are relative to the line; each run lasts until the next run or the line
            // end. For example, runs at 0 and 5 on a 12-character line cover [0,5) and [5,12).
            const qsizetype next = i + 1 < runs.size() ? runs[i + 1].start : end - start;
            colours.append({static_cast<int>(runs[i].start), static_cast<int>(next - runs[i].start),
                            colourFormat(SCHEMES[runs[i].colours])});
        }
        QTextLayout layout;
        layoutLine(line, layout, &colours);

        selection.clear();
        // The selection is clipped to this line and then turned into line-relative offsets.
        if (selFrom < end && selTo > start) {
            const qsizetype from = std::max(selFrom, start);
            const qsizetype to = std::min(selTo, end);
            selection.append(
                {static_cast<int>(from - start), static_cast<int>(to - from), selected});
        }
        const QPointF origin(left, y);
        layout.draw(&painter, origin, selection);
        const qreal textWidth = layout.lineAt(0).naturalTextWidth();
        if (selFrom <= end && selTo > end) // the line break is selected too
            painter.fillRect(QRectF(left + textWidth, y, charWidth_, lineHeight_), highlight);
        widest = std::max(widest, static_cast<int>(std::ceil(textWidth)));
        // caret_ may equal end, which places the caret after the last character.
        if (caretShown_ && hasFocus() && caret_ >= start && caret_ <= end)
            layout.drawCursor(&painter, origin, static_cast<int>(caret_ - start), 1);
    }
    if (widest > widestSeen_) {
        // A line wider than estimated: widen the scroll range once this paint is done.
        widestSeen_ = widest;
        QMetaObject::invokeMethod(
            this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
    }
}

void CQORRichEdit::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void CQORRichEdit::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        updateMetrics();
}

void CQORRichEdit::scrollContentsBy(int, int) {
    // Repaints the whole view instead of shifting pixels, because paintEvent reads both scroll
    // values on every paint.
    viewport()->update();
}

void CQORRichEdit::restartBlink() {
    caretShown_ = true;
    // The caret toggles every half flash period, for example every 500 ms for 1000. Without focus,
    // or with a flash time of 0 or less, the timer stops and the caret stays shown.
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
    viewport()->update();
}

void CQORRichEdit::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    restartBlink();
}

void CQORRichEdit::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    blink_.stop();
    caretShown_ = false;
    viewport()->update();
}

void CQORRichEdit::timerEvent(QTimerEvent* e) {
    // While selecting_ holds, the drag timer repeats dragTo at the last drag point; otherwise it
    // stops itself.
    if (e->timerId() == dragScroll_.timerId()) {
        if (selecting_)
            dragTo(dragPoint_);
        else
            dragScroll_.stop();
        return;
    }
    if (e->timerId() != blink_.timerId()) {
        QAbstractScrollArea::timerEvent(e);
        return;
    }
    caretShown_ = !caretShown_;
    const qsizetype line = text_.lineOf(caret_) - firstVisibleLine();
    // Repaints only the caret's line strip; the bound includes the partly shown line below the
    // last full one.
    if (line >= 0 && line <= visibleLines())
        viewport()->update(0, MARGIN + static_cast<int>(line) * lineHeight_, viewport()->width(),
                           lineHeight_);
}
