// The about box: the product, the version and the legal notice of the version block.
#pragma once

#include <QDialog>

#include "ui/version_info.h"

class QLabel;
class QPushButton;

class CAboutDlg : public QDialog {
  public:
    explicit CAboutDlg(QWidget* parent = nullptr, VersionBlock source = builtInVersionBlock());
    ~CAboutDlg() override;

    QLabel* productLabel() const { return product_; }
    QLabel* versionLabel() const { return version_; }
    QLabel* legalLabel() const { return legal_; }
    const CQORVersionInfo& versionInfo() const { return info_; }

  private:
    void initDialog();

    CQORVersionInfo info_;
    QLabel* product_;
    QLabel* version_;
    QLabel* legal_;
    QPushButton* ok_;
};
