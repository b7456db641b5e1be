/*
 * Shows the program's message boxes, questions, input boxes and file choosers through one entry
 * point, Mostra. Mostra hands each Dialogo to the installed responder when there is one, and
 * otherwise to a Qt box chosen by its kind. The public helpers build a Dialogo with captions from
 * the vocabulary below and turn the Resposta into a bool or an optional text. The responder lives
 * in one function-local static shared by every call, set or cleared through DefineRespondedor;
 * Executa runs a command and shows the error it raises.
 */
#include "ui/uDialogos.h"

#include "lib/uLibrary.h"
#include "platform/fb/FbErro.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace Dialogos {

namespace {

// The captions of the standard boxes, in Portuguese from the first box of a run on.
const QString kAviso = QStringLiteral("Informação");
const QString kInformacao = QStringLiteral("Informação");
const QString kErro = QStringLiteral("Erro");
const QString kConfirmacao = QStringLiteral("Confirme");
const QString kSim = QStringLiteral("Sim");
const QString kNao = QStringLiteral("Não");
const QString kOk = QStringLiteral("OK");
const QString kCancelar = QStringLiteral("Cancelar");

// The title of the plain boxes: the program's name.
const QString kTituloPrograma = QStringLiteral("Controle de Mesas");

// Built on first use, so a responder can be set before any box opens, whatever the static
// initialization order.
Respondedor& respondedor() {
    static Respondedor r;
    return r;
}

QWidget* janelaAtiva() {
    // A box opened while a modal dialog is up gets that dialog as parent, so it stays above it;
    // otherwise it gets the active window, or no parent at all.
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

// Plain messages and the kinds not shown as message boxes get no icon.
QMessageBox::Icon icone(Tipo tipo) {
    switch (tipo) {
    case Tipo::Aviso:
        return QMessageBox::Warning;
    case Tipo::Informacao:
        return QMessageBox::Information;
    case Tipo::Erro:
        return QMessageBox::Critical;
    case Tipo::Pergunta:
    case Tipo::Confirmacao:
        return QMessageBox::Question;
    case Tipo::Mensagem:
    case Tipo::Entrada:
    case Tipo::Arquivo:
    case Tipo::Escolha:
    case Tipo::Senha:
        break;
    }
    return QMessageBox::NoIcon;
}

Resposta mostraEntrada(const Dialogo& dialogo) {
    QInputDialog caixa(janelaAtiva());
    caixa.setWindowTitle(dialogo.titulo);
    caixa.setLabelText(dialogo.texto);
    caixa.setTextValue(dialogo.padrao);
    if (dialogo.tipo == Tipo::Senha) {
        caixa.setTextEchoMode(QLineEdit::Password);
    }
    if (dialogo.tipo == Tipo::Escolha) {
        caixa.setComboBoxItems(dialogo.itens);
        caixa.setComboBoxEditable(false);
    }
    // Captions are taken by position, and value() gives an empty caption when the list is shorter.
    caixa.setOkButtonText(dialogo.botoes.value(0));
    caixa.setCancelButtonText(dialogo.botoes.value(1));
    // Cancel, Esc or closing the box all count as Cancelar; otherwise the edited text, or the
    // picked item for a choice, comes back with Ok.
    if (caixa.exec() != QDialog::Accepted) {
        return Resposta::Cancelar;
    }
    return Resposta(caixa.textValue());
}

Resposta mostraArquivo(const Dialogo& dialogo) {
    // The dialog's text serves as the file filter; an empty path means the chooser was cancelled.
    const QString arquivo =
        QFileDialog::getOpenFileName(janelaAtiva(), dialogo.titulo, {}, dialogo.texto);
    if (arquivo.isEmpty()) {
        return Resposta::Cancelar;
    }
    return Resposta(arquivo);
}

Resposta mostraCaixa(const Dialogo& dialogo) {
    QMessageBox caixa(icone(dialogo.tipo), dialogo.titulo, dialogo.texto, QMessageBox::NoButton,
                      janelaAtiva());
    const bool simNao = dialogo.tipo == Tipo::Pergunta || dialogo.tipo == Tipo::Confirmacao;
    // A message box gets one button and always answers Ok, however it was closed.
    if (!simNao) {
        caixa.addButton(dialogo.botoes.value(0), QMessageBox::AcceptRole);
        caixa.exec();
        return Resposta::Ok;
    }
    QPushButton* sim = caixa.addButton(dialogo.botoes.value(0), QMessageBox::YesRole);
    QPushButton* nao = caixa.addButton(dialogo.botoes.value(1), QMessageBox::NoRole);
    // Enter answers Yes, while Esc or closing the box presses No, so any close other than Yes
    // gives Nao.
    caixa.setDefaultButton(sim);
    caixa.setEscapeButton(nao);
    caixa.exec();
    return caixa.clickedButton() == sim ? Resposta::Sim : Resposta::Nao;
}

void mostraOk(Tipo tipo, const QString& titulo, const QString& texto) {
    Mostra({tipo, titulo, texto, {kOk}});
}

bool perguntaSimNao(Tipo tipo, const QString& titulo, const QString& texto) {
    return Mostra({tipo, titulo, texto, {kSim, kNao}}).botao == Resposta::Sim;
}

} // namespace

void DefineRespondedor(Respondedor r) {
    respondedor() = std::move(r);
}

Resposta Mostra(const Dialogo& dialogo) {
    // With a responder installed no real box is opened, and the responder's answer is returned as
    // it is.
    if (respondedor()) {
        return respondedor()(dialogo);
    }
    switch (dialogo.tipo) {
    case Tipo::Entrada:
    case Tipo::Escolha:
    case Tipo::Senha:
        return mostraEntrada(dialogo);
    case Tipo::Arquivo:
        return mostraArquivo(dialogo);
    default:
        return mostraCaixa(dialogo);
    }
}

void MostraMensagem(const QString& texto) {
    mostraOk(Tipo::Mensagem, kTituloPrograma, texto);
}

void MostraAviso(const QString& texto) {
    mostraOk(Tipo::Aviso, kAviso, texto);
}

void MostraInformacao(const QString& texto) {
    mostraOk(Tipo::Informacao, kInformacao, texto);
}

void MostraErro(const QString& texto) {
    mostraOk(Tipo::Erro, kErro, texto);
}

bool Pergunta(const QString& titulo, const QString& texto) {
    return perguntaSimNao(Tipo::Pergunta, titulo, texto);
}

bool Confirma(const QString& texto) {
    return perguntaSimNao(Tipo::Confirmacao, kConfirmacao, texto);
}

std::optional<QString> InputBox(const QString& titulo, const QString& rotulo,
                                const QString& padrao) {
    const Resposta r = Mostra({Tipo::Entrada, titulo, rotulo, {kOk, kCancelar}, padrao});
    if (r.botao != Resposta::Ok) {
        return std::nullopt;
    }
    // A responder may answer Ok with no text; the starting text then counts as typed.
    return r.texto.value_or(padrao);
}

std::optional<QString> Escolhe(const QString& titulo, const QString& rotulo,
                               const QStringList& itens) {
    const Resposta r =
        Mostra({Tipo::Escolha, titulo, rotulo, {kOk, kCancelar}, itens.value(0), itens});
    // The answer must be one of the items, so an empty list always gives nothing; an Ok with no
    // text counts as the first item picked.
    if (r.botao != Resposta::Ok || !itens.contains(r.texto.value_or(itens.value(0)))) {
        return std::nullopt;
    }
    return r.texto.value_or(itens.value(0));
}

std::optional<QString> InputSenha(const QString& titulo, const QString& rotulo) {
    const Resposta r = Mostra({Tipo::Senha, titulo, rotulo, {kOk, kCancelar}});
    if (r.botao != Resposta::Ok) {
        return std::nullopt;
    }
    return r.texto.value_or(QString());
}

std::optional<QString> EscolheArquivo(const QString& titulo, const QString& filtros) {
    const Resposta r = Mostra({Tipo::Arquivo, titulo, filtros, {kOk, kCancelar}});
    // An Ok that carries no path, or an empty one, counts as cancelled.
    if (r.botao != Resposta::Ok || !r.texto || r.texto->isEmpty()) {
        return std::nullopt;
    }
    return r.texto;
}

bool Executa(const std::function<void()>& acao) {
    // Only fb::Erro and std::exception are caught, in that order, and what() is read as UTF-8; any
    // other exception reaches the caller without a box.
    try {
        acao();
        return true;
    } catch (const fb::Erro& e) {
        MostraErro(TextoErroBanco(e));
    } catch (const std::exception& e) {
        MostraErro(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace Dialogos

bool ConfirmaMensagem(const QString& texto) {
    // The same Yes/No box as Pergunta, under its own fixed title instead of the vocabulary's.
    return Dialogos::Pergunta(QStringLiteral("Confirmação"), texto);
}
