#ifndef MODALANSWERS_H
#define MODALANSWERS_H

#include <QMessageBox>
#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

// Modal dialogs answered as a user would, for tests that open them: each call
// is queued before the code that opens the dialog runs.
namespace modaltest {

// Runs action on the next modal dialog once it is up; gives up after about
// 30 seconds without one.
void whenModal(const std::function<void(QWidget *)> &action);

// Types the path into the name field and presses Open or Save. selectFile()
// leaves a focused name field untouched, so typing is what a user does.
void typeFileName(QFileDialog *dialog, const QString &path);

// Answers the next message box with button and reports its title and text.
void answerMessageBox(QMessageBox::StandardButton button, QString *title, QString *text);

} // namespace modaltest

#endif // MODALANSWERS_H
