// The find bar over the results view: the text to find, "Match case", and a note that says
// when the search wrapped or found nothing. Enter or F3 finds the next match, Shift+Enter or
// Shift+F3 the previous one, Escape closes the bar.
#pragma once

#include <functional>

#include <QFrame>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;

class CFindBar : public QFrame {
  public:
    explicit CFindBar(QWidget* parent);

    // Called with `true` for the next match, `false` for the previous one.
    std::function<void(bool forward)> onFind;

    // Shows the bar with the focus in its text.
    void open();
    QString needle() const;
    Qt::CaseSensitivity caseSensitivity() const;
    void setNote(const QString& note);
    QString note() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QLineEdit* edit_;
    QCheckBox* caseBox_;
    QLabel* note_;
};
