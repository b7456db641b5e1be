#pragma once

// How the hostile texts reach a field: typed key by key when short and plain, pasted otherwise
// (a long text, or characters no key of the test's keyboard sends).
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

// Replaces the edit's text, leaving the focus in it.
inline void Digita(QLineEdit* edit, const QString& texto) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    const bool teclavel =
        texto.size() <= 40 &&
        std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (teclavel && !texto.isEmpty()) {
        QTest::keyClicks(edit, texto);
        return;
    }
    QTest::keyClick(edit, Qt::Key_Delete);
    QApplication::clipboard()->setText(texto);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}
