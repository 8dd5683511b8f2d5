/*
 * Builds the about box with a fixed layout in dialog units of the dialog font. The constructor
 * creates the icon, the labels and the OK button, then initDialog reads the version block and
 * replaces the version and legal placeholders with its text. The destructor releases the block if
 * it was loaded.
 */
#include "ui/about_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "ui/app_icon.h"
#include "ui/dialog_units.h"

namespace {

QLabel* staticText(QWidget* parent, int id, const char* name, const QString& text,
                   const QRect& where) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Tags the label with its numeric control id as a Qt property.
    label->setProperty("controlId", id);
    label->setGeometry(where);
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent, VersionBlock source)
    : QDialog(parent), info_(std::move(source)) {
    setFont(dialogFont());
    setWindowTitle(QStringLiteral("About VEVOda"));
    DialogUnits du(font());
    setFixedSize(du.size(194, 78));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("iconLabel"));
    icon->setPixmap(applicationIcon().pixmap(32, 32));
    // Only the position is in dialog units; the icon keeps a fixed 32 by 32 pixel size.
    icon->setGeometry(du.x(16), du.y(10), 32, 32);
    product_ =
        staticText(this, 1026, "productLabel", QStringLiteral("VEVOda"), du.rect(44, 15, 114, 8));
    version_ = staticText(this, 1044, "versionLabel", QStringLiteral("Version: 1.3.3"),
                          du.rect(44, 28, 110, 9));
    legal_ = staticText(this, 1027, "legalLabel", QStringLiteral("Legal notice"),
                        du.rect(44, 41, 143, 8));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setProperty("controlId", 1);
    ok_->setGeometry(du.rect(137, 57, 50, 14));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    // Called last because it writes into version_ and legal_, which must already exist.
    initDialog();
}

CAboutDlg::~CAboutDlg() {
    // Only a block that has been loaded is released.
    if (info_.loaded())
        info_.release();
}

void CAboutDlg::initDialog() {
    info_.read();
    version_->setText(QStringLiteral("Version: %1").arg(CQORVersionInfo::text(info_.fileVersion)));
    legal_->setText(CQORVersionInfo::text(info_.legalNotice));
    ok_->setFocus();
}
