#pragma once

// The plain base window: fixed size, only the close button, centred on the screen; it sees the
// keys pressed in its controls before they do, and Enter moves to the next control.
#include <QDialog>
#include <exception>

class QKeyEvent;

class TFrmPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPadrao(QWidget* parent = nullptr);

    // Every way of closing (the close button, Esc, close(), accept, reject) comes through here.
    void done(int resultado) override;
    // Shows the window modally. When FormShow fails, the window closes at once without asking
    // and the error is thrown from here to the command that opened it, which reports it.
    int exec() override;

protected:
    // The window's first look at a key pressed in any of its controls; true when it took the
    // key. The base makes Enter act as Tab (EnterComoTab).
    virtual bool FormKeyDown(QKeyEvent* evento);
    // Runs each time the window is shown.
    virtual void FormShow() {}
    // Whether the window may close now.
    virtual bool FormCloseQuery() { return true; }
    // Runs once the window has closed.
    virtual void FormClose() {}

    void showEvent(QShowEvent* evento) override;

private:
    bool mCentralizada = false;
    bool mModal = false;
    std::exception_ptr mErroAoMostrar;
};
