#include "windowsupport/Controls.h"
#include "dialogs/BookSelectDialog.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace sumire::test {

// Records the failure without throwing or ending the test, so the caller runs on.
void reportMissingControl(const QWidget* root, int id)
{
    ADD_FAILURE() << "no control " << id << " in " << root->metaObject()->className();
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// ASCII goes as key clicks, anything else as input-method commits. Pending ASCII is sent before
// each commit to keep the order: "abあc" becomes the keys "ab", a commit and the key "c".
void type(QWidget* widget, const QString& text)
{
    widget->setFocus();
    QString ascii;
    const auto flushAscii = [&] {
        if (!ascii.isEmpty()) {
            QTest::keyClicks(widget, ascii);
            ascii.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() < 0x80) {
            ascii += text[i];
            continue;
        }
        flushAscii();
        // A character beyond the first plane travels as its two halves in one commit.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QInputMethodEvent commit;
        commit.setCommitString(text.mid(i, length));
        QApplication::sendEvent(widget, &commit);
        // The loop adds one itself, so only a surrogate pair moves the index further here.
        i += length - 1;
    }
    flushAscii();
}

// Selects all before deleting, so the old text goes whatever the cursor position; an empty text
// just clears the field.
void retype(QWidget* widget, const QString& text)
{
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
    type(widget, text);
}

bool selectInBookSelection(QWidget* dialog, const QString& name)
{
    auto* tree = control<QTreeWidget>(dialog, BookSelectDialog::TreeId);
    const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) {
        click(control(dialog, BookSelectDialog::CancelId));
        return false;
    }
    tree->setCurrentItem(found.constFirst());
    return true;
}

void onNextModal(std::function<void(QWidget*)> interaction)
{
    // Polls until the dialog is up: opening one may first run other queued work. The application owns the timer, so
    // that one still waiting when a test ends is not taken for a leak.
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, interaction = std::move(interaction)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        interaction(modal);
    });
    timer->start();
}

} // namespace sumire::test
