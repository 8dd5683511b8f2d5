/*
 * A single QLabel, opened as a free-standing Qt::ToolTip window, shows the tip of whichever
 * registered control the mouse rests on. create() must come first, because addTool refuses every
 * control until it has run. addTool stores a copy of the text for each control and puts this
 * object's eventFilter on that control. While the tip is active, the filter shows the tip on the
 * control's ToolTip event. Leaving, pressing or hiding the control hides it again, and a
 * single-shot timer hides it after the auto-pop delay. Each of create and addTool leaves its
 * outcome in lastError_.
 */
#include "ui/tool_tip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QScreen>

CQORToolTip::CQORToolTip() : QLabel(nullptr, Qt::ToolTip) {
    hideTimer_.setSingleShot(true);
    // The timer runs once for each tip shown, since showTip restarts it and hideTip stops it.
    connect(&hideTimer_, &QTimer::timeout, this, &CQORToolTip::hideTip);
}

CQORToolTip::~CQORToolTip() = default;

bool CQORToolTip::create() {
    setObjectName(QStringLiteral("toolTip"));
    setWordWrap(true);
    setMargin(3);
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    created_ = true;
    lastError_ = 0;
    return true;
}

void CQORToolTip::setTipBkColor(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void CQORToolTip::setTipTextColor(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void CQORToolTip::setMaxTipWidth(int pixels) {
    setMaximumWidth(pixels);
}

bool CQORToolTip::addTool(QWidget* control, const char* text) {
    if (!created_) {
        lastError_ = TT_NOT_CREATED;
        return false;
    }
    if (control == nullptr || text == nullptr) {
        lastError_ = TT_INVALID_PARAMETER;
        return false;
    }
    tools_.insert(control, QString::fromLatin1(text));
    control->installEventFilter(this);
    // Dropping the entry when a control is destroyed keeps tools_ free of pointers to dead
    // widgets. Adding the same control twice replaces its text.
    connect(control, &QObject::destroyed, this, [this, control] { tools_.remove(control); });
    lastError_ = 0;
    return true;
}

QString CQORToolTip::toolText(const QWidget* control) const {
    return tools_.value(control);
}

bool CQORToolTip::eventFilter(QObject* watched, QEvent* e) {
    auto* control = qobject_cast<QWidget*>(watched);
    // Events of widgets without a tip pass through untouched. Returning false lets every event
    // still reach its control.
    if (control == nullptr || !tools_.contains(control))
        return false;
    switch (e->type()) {
    case QEvent::ToolTip:
        // The mouse has rested on the control: its tip replaces the platform's own.
        if (active_) {
            showTip(control, static_cast<QHelpEvent*>(e)->globalPos());
            // Returning true consumes the event, so the platform's own tooltip does not appear as
            // well.
            return true;
        }
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        if (shown_ == control)
            hideTip();
        break;
    default:
        break;
    }
    return false;
}

void CQORToolTip::showTip(QWidget* control, const QPoint& globalPos) {
    setText(tools_.value(control));
    shown_ = control;
    // A short tip keeps its natural width; a long one wraps at the maximum width.
    QFontMetrics metrics(font());
    // Example: a text 200 pixels wide, margin 3 and frame width 1 give 200 + 8 + 2 = 210. That is
    // below a 400 maximum, so the tip is 210 pixels wide.
    int natural = metrics.horizontalAdvance(text()) + 2 * (margin() + frameWidth()) + 2;
    int width = natural < maximumWidth() ? natural : maximumWidth();
    resize(width, heightForWidth(width));
    // The tip opens 2 pixels right of and 16 pixels below the mouse.
    QPoint at = globalPos + QPoint(2, 16);
    if (QScreen* screen = control->screen()) {
        QRect room = screen->availableGeometry();
        // A tip that would pass the screen's right edge is pulled left. One that would pass the
        // bottom is put 4 pixels above the mouse instead.
        if (at.x() + this->width() > room.right())
            at.setX(room.right() - this->width());
        if (at.y() + height() > room.bottom())
            at.setY(globalPos.y() - height() - 4);
    }
    move(at);
    show();
    hideTimer_.start();
}

void CQORToolTip::hideTip() {
    hideTimer_.stop();
    hide();
    shown_ = nullptr;
}
