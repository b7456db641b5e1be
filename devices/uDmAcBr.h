#pragma once

// The device module: the SAT values of the company, the NCM check of the product register, and
// the handlers of the device events that this program answers. Its components and their
// settings are the table of uComponentesDispositivos; none is activated here.
#include "devices/uValidadorNCM.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>
#include <memory>

class TDmTrevalo;

// The fiscal printer's date and time of day of the last fiscal document, kept by
// ACBrECF1DepoisDocumento for the suite's fiscal-document routines.
extern QDate gDataUltimoDocFiscal;
extern QTime gHoraUltimoDocFiscal;

class TDmAcBr {
public:
    QString sCodAtivacao;   // SAT activation code of the company (config COD_ATV_SAT)
    QString sSwHAssinatura; // the software house's signature (dados_tecnicos SWH_ASSINATURA)

    // The NCM check the product register calls; answers from the database unless replaced.
    std::unique_ptr<TValidadorNCM> ACBrNCMs1 = std::make_unique<TValidadorNCMBanco>();

    // Shows the module's warnings; the installed message display unless replaced.
    std::function<void(const QString&)> onAviso;

    TDmAcBr();

    // SAT requests for the activation code and the signature: the values in the Windows-1252
    // code page, "?" for a character it lacks.
    QByteArray ACBrSAT1GetcodigoDeAtivacao() const;
    QByteArray ACBrSAT1GetsignAC() const;

    // Fiscal printer out of paper: warns "ECF Sem papel. Verifique!"; an error while warning is
    // ignored.
    void ACBrECF1ErrorSemPapel() const;

    // After opening a receipt, a reading X, a reduction Z, opening a management report or
    // closing a report: keeps the printer's date, and its time of day to the second.
    static void ACBrECF1DepoisDocumento(const QDateTime& dataHoraECF);
};

extern TDmAcBr* DmAcBr;

// Makes each CarregaDadosEmpresa of trevalo hand the two SAT values to acbr.
void LigaValoresSAT(TDmTrevalo& trevalo, TDmAcBr& acbr);
