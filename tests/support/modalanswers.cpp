/*
 * Answers modal dialogs from a timer, because code that opens one with exec() is blocked in the
 * dialog's own event loop. The answer must therefore be scheduled with whenModal or
 * answerMessageBox before the dialog opens; typeFileName acts at once on the dialog it is given.
 */
#include "modalanswers.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace modaltest {

namespace {

constexpr int PollMs = 10;
constexpr int Tries = 3000;

} // namespace

void whenModal(const std::function<void(QWidget *)> &action)
{
    auto *poll = new QTimer;
    auto *tries = new int(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && ++*tries < Tries)
            return;
        // Stopped before action, which may run an event loop: another tick would use the deleted
        // tries.
        poll->stop();
        poll->deleteLater();
        delete tries;
        if (modal)
            action(modal);
    });
    poll->start(PollMs);
}

void typeFileName(QFileDialog *dialog, const QString &path)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(path);
    // accept is protected in QFileDialog but public in QDialog; the virtual call still reaches the
    // file dialog's version.
    static_cast<QDialog *>(dialog)->accept();
}

void answerMessageBox(QMessageBox::StandardButton button, QString *title, QString *text)
{
    // title and text are written later, from the timer, so both must outlive the wait.
    whenModal([button, title, text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        *title = box->windowTitle();
        *text = box->text();
        QVERIFY(box->button(button));
        box->button(button)->click();
    });
}

} // namespace modaltest
