#pragma once

// A row of a view packed into one block of memory: nulls as bits, numbers and dates in place,
// texts as Latin-1 (UTF-16 when a character needs it) and blobs as bytes after them.
#include "platform/dataset/TipoCampo.h"

#include <QList>
#include <QVariant>
#include <memory>

namespace dataset {

// Where each field sits in the blocks of a view's rows; built once from the fields' kinds.
class FormatoLinha {
public:
    FormatoLinha() = default;
    explicit FormatoLinha(const QList<TipoCampo>& tipos);

    qsizetype quantidade() const { return mCampos.size(); }
    TipoCampo tipo(qsizetype campo) const { return mCampos[campo].tipo; }

private:
    friend class Linha;
    struct Campo {
        TipoCampo tipo;
        quint32 posicao;       // of the field's slot in the block
        qint32 anterior = -1;  // slot of the previous text or blob field; -1 when none
        bool variavel = false; // a text or blob: its slot holds where its bytes end
    };
    QList<Campo> mCampos;
    quint32 mTamanhoFixo = 0; // size, null bits and slots: the texts and blobs follow
};

// One row's values. The block is copied with the row; an empty row has none and reads as nulls.
class Linha {
public:
    Linha() = default;
    // The values must already have their fields' types (ConverteValor), one for each field.
    Linha(const FormatoLinha& formato, const QList<QVariant>& valores);
    Linha(const Linha& outra);
    Linha& operator=(const Linha& outra);
    Linha(Linha&&) noexcept = default;
    Linha& operator=(Linha&&) noexcept = default;
    ~Linha() = default;

    bool vazia() const { return !mBloco; }
    QVariant valor(const FormatoLinha& formato, qsizetype campo) const;
    QList<QVariant> valores(const FormatoLinha& formato) const;

private:
    std::unique_ptr<unsigned char[]> mBloco;
};

} // namespace dataset
