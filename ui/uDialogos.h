#pragma once

// Every message box, question and input box of the program goes through here: one vocabulary
// for their captions, and a scripted responder that answers them in tests and records them.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace Dialogos {

enum class Tipo {
    Mensagem,    // no icon, titled "Controle de Mesas"
    Aviso,       // warning icon
    Informacao,  // information icon
    Erro,        // error icon
    Pergunta,    // question icon and a title of its own; Yes and No
    Confirmacao, // question icon, titled by the vocabulary; Yes and No
    Entrada,     // input box: a prompt over a text; OK and Cancel
    Arquivo,     // file chooser: the file picked to open; OK and Cancel
    Escolha,     // a prompt over a list of texts, one to pick; OK and Cancel
    Senha,       // input box whose text is not shown as typed; OK and Cancel
};

struct Dialogo {
    Tipo tipo;
    QString titulo;
    QString texto;        // the message, the input box's prompt, or the file chooser's filters
    QStringList botoes{}; // captions, left to right
    QString padrao{};     // input box: the text it starts with
    QStringList itens{};  // choice box: the texts offered, in order
};

// How a box was closed: the button pressed and, for an input box answered OK, its text (the
// starting text when none is given); for a file chooser answered OK, the file's path; for a
// choice box answered OK, the text picked.
struct Resposta {
    enum Botao { Ok, Sim, Nao, Cancelar };
    Resposta(Botao b = Ok) // not explicit: a button alone is an answer (return Resposta::Sim)
        : botao(b) {}
    explicit Resposta(QString digitado)
        : botao(Ok)
        , texto(std::move(digitado)) {}

    Botao botao;
    std::optional<QString> texto{};
};

using Respondedor = std::function<Resposta(const Dialogo&)>;

// Replaces the real boxes by the responder; an empty one brings the real boxes back.
void DefineRespondedor(Respondedor respondedor);

// Shows the box (or hands it to the responder) and waits for the answer.
Resposta Mostra(const Dialogo& dialogo);

// A plain box with an OK button and no icon.
void MostraMensagem(const QString& texto);
// Boxes with an OK button and a warning, information or error icon.
void MostraAviso(const QString& texto);
void MostraInformacao(const QString& texto);
void MostraErro(const QString& texto);
// A Yes/No question with a question icon under the given title; true for Yes.
bool Pergunta(const QString& titulo, const QString& texto);
// A Yes/No confirmation under the vocabulary's confirmation title; true for Yes.
bool Confirma(const QString& texto);
// A text asked for under a prompt; empty when cancelled.
std::optional<QString> InputBox(const QString& titulo, const QString& rotulo,
                                const QString& padrao = {});

// One of the texts picked in a choice box; empty when cancelled or when the answer is none of
// them.
std::optional<QString> Escolhe(const QString& titulo, const QString& rotulo,
                               const QStringList& itens);
// A password asked for under a prompt, its characters hidden; empty when cancelled.
std::optional<QString> InputSenha(const QString& titulo, const QString& rotulo);

// The file picked in a file chooser under a title, with its filters in Qt's notation
// ("Imagem JPeg (*.jpg);;Todos os arquivos (*.*)"); empty when cancelled.
std::optional<QString> EscolheArquivo(const QString& titulo, const QString& filtros);

// Runs a user's command; an error it raises is shown in an error box, a database error in the
// words of TextoErroBanco (a lost connection, a lock conflict), any other with its own text.
// Answers whether it ran to the end.
bool Executa(const std::function<void()>& acao);

} // namespace Dialogos

// Asks the question under "Confirmação"; true for Yes.
bool ConfirmaMensagem(const QString& texto);
