#pragma once

// The program as its entry builds it, on a fresh database, with a way to run its message loop
// and answer the login window from the test.
#include "app/uFrmMenuRest.h"
#include "data/uDmClientes.h"
#include "data/uDmTrevalo.h"
#include "devices/uDmAcBr.h"
#include "tests/apoio/uBancoTeste.h"
#include "tests/ui/uRoteiroDialogos.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

class TFrmLoginUsuario;

// How one run of the message loop ended.
struct Execucao {
    enum Fim {
        Encerrou, // the program asked to end
        Ocioso,   // the login sequence ran and the main window waits for a command
        Expirou,  // nothing ended in time: the test failed
    };
    Fim fim;
    bool loginMostrado;
    qint64 msAteLogin; // from the main window's creation to the login showing
};

class ProgramaTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void criaEmpresa(int id, const QString& razao);
    // Saves a user through the users view, which stores the password scrambled.
    void criaUsuario(const QString& nome, const QString& senha);

    // Creates the main window, shows it and runs the message loop. Each time the login window
    // is shown modally, preenche gets it; the loop ends when the program ends, when the main
    // window idles after its login sequence, or after a few seconds, closing what is open.
    Execucao roda(const std::function<void(TFrmLoginUsuario&)>& preenche);

    QTemporaryDir pasta;
    BancoTeste banco;
    TDmAcBr acbr;
    TDmTrevalo trevalo;
    TDmClientes clientes;
    RoteiroDialogos roteiro;
    std::unique_ptr<TFrmMenuRest> menu;
};

// Types a name and a password into the login window and presses Confirmar.
void Entra(TFrmLoginUsuario& login, const QString& usuario, const QString& senha);
