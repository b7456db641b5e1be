/*
 * Builds field definitions from a name, a type and a Marca, and sets display and edit formats on a
 * view's fields in place. Every constructor goes through campo, which turns the Marca into two
 * flags: Chave gives key and required, Obrigatorio gives required only, and Nenhuma gives neither.
 */
#include "data/uDefinicaoCampos.h"

#include "platform/dataset/ClientDataSet.h"

using dataset::DefCampo;
using dataset::TipoCampo;

namespace {

DefCampo campo(const QString& nome, TipoCampo tipo, Marca marca) {
    return {.nome = nome,
            .tipo = tipo,
            .obrigatorio = marca != Marca::Nenhuma,
            .chave = marca == Marca::Chave};
}

// Only text fields carry a size, and fixo tells CampoFixo's fixed width apart from CampoTexto's
// variable one.
DefCampo texto(const QString& nome, int tamanho, bool fixo, Marca marca) {
    DefCampo d = campo(nome, TipoCampo::Texto, marca);
    d.tamanho = tamanho;
    d.fixo = fixo;
    return d;
}

} // namespace

DefCampo CampoInteiro(const QString& nome, Marca marca) {
    return campo(nome, TipoCampo::Inteiro, marca);
}

DefCampo CampoReal(const QString& nome, Marca marca) {
    return campo(nome, TipoCampo::Real, marca);
}

DefCampo CampoTexto(const QString& nome, int tamanho, Marca marca) {
    return texto(nome, tamanho, false, marca);
}

DefCampo CampoFixo(const QString& nome, int tamanho, Marca marca) {
    return texto(nome, tamanho, true, marca);
}

DefCampo CampoDataHora(const QString& nome, Marca marca) {
    return campo(nome, TipoCampo::DataHora, marca);
}

DefCampo CampoData(const QString& nome, Marca marca) {
    return campo(nome, TipoCampo::Data, marca);
}

DefCampo CampoHora(const QString& nome, Marca marca) {
    return campo(nome, TipoCampo::Hora, marca);
}

void FormataDatasHoras(dataset::ClientDataSet& view) {
    for (qsizetype i = 0; i < view.campos().size(); ++i) {
        // Each field is fetched by name as a reference, so the formats are written into the view's
        // own definition.
        DefCampo& c = view.campo(view.campos()[i].nome);
        const bool dataHora = c.tipo == TipoCampo::DataHora;
        // A timestamp is formatted by its name: HORA_ESTOQUE gets hh:mm, DATA_ESTOQUE gets
        // dd/mm/yyyy, and one named otherwise keeps its formats.
        if (c.tipo == TipoCampo::Data || (dataHora && c.nome.startsWith(QLatin1String("DATA")))) {
            c.formatoExibicao = QStringLiteral("dd/mm/yyyy");
            c.formatoEdicao = QStringLiteral("!99/99/0000;1; ");
        } else if (c.tipo == TipoCampo::Hora ||
                   (dataHora && c.nome.startsWith(QLatin1String("HORA")))) {
            c.formatoExibicao = QStringLiteral("hh:mm");
            c.formatoEdicao = QStringLiteral("!90:00;1;");
        }
    }
}

void FormataCampos(dataset::ClientDataSet& view, std::initializer_list<const char*> nomes,
                   const QString& formato, bool edicao) {
    for (const char* nome : nomes) {
        // Each name is looked up as Latin-1; with edicao false, only the display format changes.
        DefCampo& c = view.campo(QLatin1String(nome));
        c.formatoExibicao = formato;
        if (edicao) {
            c.formatoEdicao = formato;
        }
    }
}
