/*
 * Builds the find bar as one row of label, text box, case box, note and close button, and starts
 * it hidden. The bar does no searching itself: a filter on the text box turns Enter into a call of
 * onFind, and the caller then reads needle() and caseSensitivity() and reports back through
 * setNote().
 */
#include "ui/find_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

CFindBar::CFindBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("findBar"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(QStringLiteral("Find:"), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("findEdit"));
    label->setBuddy(edit_);
    caseBox_ = new QCheckBox(QStringLiteral("Match &case"), this);
    caseBox_->setObjectName(QStringLiteral("findCaseBox"));
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("findNote"));
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("findClose"));
    close->setText(QStringLiteral("x"));
    close->setAutoRaise(true);
    layout->addWidget(label);
    // The text box and the note share the spare width equally, with a stretch of 1 each.
    layout->addWidget(edit_, 1);
    layout->addWidget(caseBox_);
    layout->addWidget(note_, 1);
    layout->addWidget(close);
    // Closing only hides the bar, so its text and case choice are still there at the next open().
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    // Installed on the text box, the filter sees its key presses before the box itself does.
    edit_->installEventFilter(this);
    hide();
}

void CFindBar::open() {
    show();
    raise();
    edit_->setFocus();
    // Selecting the old needle lets the user type over it at once.
    edit_->selectAll();
}

QString CFindBar::needle() const {
    return edit_->text();
}

Qt::CaseSensitivity CFindBar::caseSensitivity() const {
    return caseBox_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

void CFindBar::setNote(const QString& note) {
    note_->setText(note);
}

QString CFindBar::note() const {
    return note_->text();
}

bool CFindBar::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edit_ && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // Enter finds here instead of pressing the dialog's default button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift turns the search backward; with no onFind set, Enter is still swallowed.
            if (onFind)
                onFind(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        // Escape with any modifier is not taken here and passes on.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            hide();
            return true;
        }
    }
    return QFrame::eventFilter(watched, e);
}
