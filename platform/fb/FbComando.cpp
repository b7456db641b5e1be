/*
 * Runs one SQL statement on a transaction: named parameters in, rows out. The constructor turns
 * the named parameters into positional ones and prepares the statement, reusing one the connection
 * keeps when asked. define stores values by name. executa builds the input message from those
 * values' types, then opens a cursor for a select or executes anything else. proxima fetches each
 * row into the output buffer, from which valor decodes a column. Blobs are written and read in
 * segments inside the same transaction. Every library call goes through api::chama, so errors
 * arrive as fb::Erro, and calls are tallied in ContadorIdas.
 */
#include "platform/fb/FbComando.h"

#include "platform/fb/FbApi.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbContador.h"
#include "platform/fb/FbErroUso.h"
#include "platform/fb/FbParametros.h"
#include "platform/fb/FbTransacao.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>
#include <ibase.h>

namespace fb {

namespace {

// Character-set ids as the metadata's getCharSet answers them.
constexpr unsigned CS_OCTETS = 1;
constexpr unsigned CS_UNICODE_FSS = 3;
constexpr unsigned CS_UTF8 = 4;
const QDate kDataBase(1858, 11, 17); // day 0 of the engine's dates

// Days since kDataBase, e.g. 1858-11-18 gives 1 and an earlier date a negative count.
ISC_DATE codificaData(const QDate& d) {
    return static_cast<ISC_DATE>(kDataBase.daysTo(d));
}
// Encoded in tenths of a millisecond: 12:00 is 43,200,000 ms, stored as 432,000,000; decoding
// divides by 10, so precision finer than a millisecond is lost.
ISC_TIME codificaHora(const QTime& t) {
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}
QDate decodificaData(ISC_DATE d) {
    return kDataBase.addDays(d);
}
QTime decodificaHora(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}

// The longest text a parameter carries: the engine's largest VARCHAR, whose length the message
// holds in two bytes. A longer one would reach the engine cut short.
constexpr qsizetype kMaiorTexto = 32765;

// Checked before the message is built, so an overlong text fails with SQLSTATE 22001 and nothing
// is sent.
void confereTamanho(const QByteArray& texto) {
    if (texto.size() > kMaiorTexto) {
        throw Erro(QStringLiteral("Texto de %1 bytes: o banco de dados aceita até %2.")
                       .arg(texto.size())
                       .arg(kMaiorTexto),
                   isc_string_truncation, QStringLiteral("22001"));
    }
}

// Not-a-number and the infinities are no amounts: the engine would store them as they are.
void confereNumero(double valor) {
    if (!std::isfinite(valor)) {
        throw Erro(QStringLiteral("Valor numérico inválido: %1.").arg(valor),
                   isc_numeric_out_of_range, QStringLiteral("22003"));
    }
}

// Turns a column's byte length into characters, e.g. a CHAR(10) in UTF8 has 40 bytes, giving 10.
unsigned bytesPorCaractere(unsigned charset) {
    switch (charset) {
    case CS_UTF8:
        return 4;
    case CS_UNICODE_FSS:
        return 3;
    default:
        return 1;
    }
}

// Copied with memcpy because a message offset need not be aligned for T.
template <class T> T le(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> void escreve(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

} // namespace

// The input message: the types we send follow the values given, so the engine converts them to
// the parameters' own types (a text for an integer column, an integer for a double, ...).
struct Comando::Entrada {
    // What the engine is told about one parameter; the whole list is compared with the last one to
    // decide whether the message metadata must be rebuilt.
    struct Forma {
        unsigned tipo, subtipo, tamanho, charset;
        bool operator==(const Forma&) const = default;
    };
    // original is the statement's own input metadata; montada is the one built from the values
    // sent, and buffer is sized to it.
    api::Ref<Firebird::IMessageMetadata> original;
    api::Ref<Firebird::IMessageMetadata> montada;
    std::vector<Forma> formas;
    std::vector<unsigned char> buffer;
};

// TraduzParametros gives one name per placeholder, so a name used twice appears twice and mValores
// gets one slot for each.
Comando::Comando(Transacao& transacao, const QString& sql, Preparo preparo)
    : mTransacao(transacao)
    , mEntrada(std::make_unique<Entrada>())
    , mStatus(std::make_unique<api::Status>()) {
    const SqlPosicional posicional = TraduzParametros(sql);
    mNomesPosicionais = posicional.nomes;
    mNomesDistintos = NomesParametros(sql);
    mValores.resize(mNomesPosicionais.size());
    const QByteArray texto = posicional.sql.toUtf8();
    // A kept statement is asked for only with Preparo::Guardado; emUso marks it as taken while
    // this Comando lives.
    if (preparo == Preparo::Guardado) {
        mGuardado = transacao.conexao().guardado(sql, transacao.anexo());
    }
    if (mGuardado) {
        mGuardado->emUso = true;
    }
    try {
        prepara(texto);
    } catch (...) {
        // The destructor will not run after a throwing constructor, so the mark is cleared here.
        if (mGuardado) {
            mGuardado->emUso = false;
        }
        throw;
    }
}

void Comando::prepara(const QByteArray& texto) {
    api::chama([&](api::Estado* st) {
        // A kept handle is reused, skipping the prepare; otherwise the statement is prepared,
        // counted, and handed to the connection to keep when a kept slot was given.
        if (mGuardado && mGuardado->comando) {
            mComando = mGuardado->comando;
        } else {
            ++ContadorIdas().preparos;
            mComando = api::Ref(mTransacao.anexo()->prepare(
                st, mTransacao.handle(), static_cast<unsigned>(texto.size()), texto.constData(), 3,
                Firebird::IStatement::PREPARE_PREFETCH_METADATA));
            if (mGuardado) {
                mGuardado->comando = mComando;
            }
        }
        const unsigned tipo = mComando->getType(st);
        // Decides in executa whether a cursor is opened or the statement run once.
        mSelect = tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
        mEntrada->original = api::Ref(mComando->getInputMetadata(st));
        mSaida = api::Ref(mComando->getOutputMetadata(st));
        const unsigned n = mSaida->getCount(st);
        mBufferSaida.resize(mSaida->getMessageLength(st));
        for (unsigned i = 0; i < n; ++i) {
            Coluna c;
            c.nome = QString::fromUtf8(mSaida->getAlias(st, i));
            // The low bit of a type code marks a nullable column; it is cleared so type
            // comparisons ignore it, and montaEntrada sets it back on every parameter.
            c.tipoSql = mSaida->getType(st, i) & ~1u;
            c.escala = mSaida->getScale(st, i);
            c.subtipo = mSaida->getSubType(st, i);
            const unsigned bytes = mSaida->getLength(st, i);
            const unsigned charset = mSaida->getCharSet(st, i);
            c.caracteres = bytes / bytesPorCaractere(charset);
            mColunas << c;
            // Where each column and its null indicator sit in mBufferSaida, with its byte length
            // and character set, for valor.
            mPosicoes.push_back(
                {mSaida->getOffset(st, i), mSaida->getNullOffset(st, i), bytes, charset});
        }
    });
}

// The handles close the cursor, free the statement (one kept by the connection stays there) and
// let its metadata go, in that order.
Comando::~Comando() {
    // Also returns a kept statement to the connection, free for the next Comando that asks for it.
    mCursor.solta();
    if (mGuardado) {
        mGuardado->emUso = false;
    }
}

// Case-insensitive, and sets every position with that name, so ":id ... :id" takes one call;
// values stay until overwritten, so a later executa sends them again. An unknown name throws
// ErroUso.
void Comando::define(const QString& nome, const QVariant& valor) {
    bool achou = false;
    for (qsizetype i = 0; i < mNomesPosicionais.size(); ++i) {
        if (mNomesPosicionais[i].compare(nome, Qt::CaseInsensitive) == 0) {
            mValores[i] = valor;
            achou = true;
        }
    }
    if (!achou) {
        throw ErroUso(QStringLiteral("Parâmetro '%1' não existe no comando.").arg(nome));
    }
}

void Comando::montaEntrada() {
    Entrada& e = *mEntrada;
    api::chama([&](api::Estado* st) {
        // Each parameter starts from its declared shape, which a null keeps; a value's type then
        // picks the shape sent, leaving the engine to convert.
        const unsigned n = e.original->getCount(st);
        std::vector<Entrada::Forma> formas(n);
        std::vector<QByteArray> textos(n);
        for (unsigned i = 0; i < n; ++i) {
            const QVariant& v = mValores[static_cast<qsizetype>(i)];
            const unsigned tipoOriginal = e.original->getType(st, i) & ~1u;
            Entrada::Forma& f = formas[i];
            f = {tipoOriginal, static_cast<unsigned>(e.original->getSubType(st, i)),
                 e.original->getLength(st, i), e.original->getCharSet(st, i)};
            if (v.isNull()) {
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::QString:
            case QMetaType::QByteArray: {
                // For a blob parameter the bytes go into a new blob and the shape stays; otherwise
                // a VARCHAR of the text's byte length, at least 1, e.g. an empty text is declared
                // with length 1 and written with 0 bytes.
                const bool binario = v.typeId() == QMetaType::QByteArray;
                textos[i] = binario ? v.toByteArray() : v.toString().toUtf8();
                if (tipoOriginal != SQL_BLOB) {
                    confereTamanho(textos[i]);
                    f = {SQL_VARYING, 0,
                         static_cast<unsigned>(std::max<qsizetype>(1, textos[i].size())),
                         binario ? CS_OCTETS : CS_UTF8};
                }
                break;
            }
            case QMetaType::Bool:
                // A boolean for a non-boolean parameter goes as a 64-bit integer, true as 1.
                if (tipoOriginal != SQL_BOOLEAN) {
                    f = {SQL_INT64, 0, 8, 0};
                }
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                f = {SQL_INT64, 0, 8, 0};
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                confereNumero(v.toDouble());
                f = {SQL_DOUBLE, 0, 8, 0};
                break;
            case QMetaType::QDate:
                f = {SQL_TYPE_DATE, 0, 4, 0};
                break;
            case QMetaType::QTime:
                f = {SQL_TYPE_TIME, 0, 4, 0};
                break;
            case QMetaType::QDateTime:
                f = {SQL_TIMESTAMP, 0, 8, 0};
                break;
            // Any other type is sent as its text form.
            default:
                textos[i] = v.toString().toUtf8();
                confereTamanho(textos[i]);
                f = {SQL_VARYING, 0,
                     static_cast<unsigned>(std::max<qsizetype>(1, textos[i].size())), CS_UTF8};
                break;
            }
        }
        // Metadata and buffer are rebuilt only when some shape changed since the last execution;
        // since a VARCHAR's length is part of its shape, sending "abc" then "abcd" rebuilds.
        if (!e.montada || formas != e.formas) {
            const api::Ref b(e.original->getBuilder(st));
            for (unsigned i = 0; i < n; ++i) {
                // Every parameter is marked nullable so its null indicator is honored.
                b->setType(st, i, formas[i].tipo | 1u);
                b->setSubType(st, i, static_cast<int>(formas[i].subtipo));
                b->setLength(st, i, formas[i].tamanho);
                b->setCharSet(st, i, formas[i].charset);
                // Where the type was replaced, the original's decimal scale is reset so the new
                // value is not read with it.
                if (formas[i].tipo != e.original->getType(st, i)) {
                    b->setScale(st, i, 0);
                }
            }
            e.montada = api::Ref(b->getMetadata(st));
            e.formas = formas;
            // The buffer is zero-filled to the new message length.
            e.buffer.assign(e.montada->getMessageLength(st), 0);
        }
        Firebird::IMessageMetadata* m = e.montada.get();
        for (unsigned i = 0; i < n; ++i) {
            const QVariant& v = mValores[static_cast<qsizetype>(i)];
            unsigned char* p = e.buffer.data() + m->getOffset(st, i);
            // Every parameter's null indicator is written, -1 for null and 0 otherwise,
            // overwriting what the previous execution left.
            escreve<short>(e.buffer.data() + m->getNullOffset(st, i), v.isNull() ? -1 : 0);
            if (v.isNull()) {
                continue;
            }
            switch (formas[i].tipo) {
            case SQL_VARYING:
                // A VARCHAR holds a two-byte length followed by the bytes.
                escreve<ISC_USHORT>(p, static_cast<ISC_USHORT>(textos[i].size()));
                std::memcpy(p + 2, textos[i].constData(), static_cast<size_t>(textos[i].size()));
                break;
            case SQL_BLOB: {
                // The blob is written in segments of at most 32768 bytes, e.g. 70,000 bytes go as
                // 32768, 32768 and 4464, then closed, and its id goes into the message.
                ISC_QUAD id{};
                api::Ref blob(
                    mTransacao.anexo()->createBlob(st, mTransacao.handle(), &id, 0, nullptr));
                const QByteArray& dados = textos[i];
                for (qsizetype pos = 0; pos < dados.size(); pos += 32768) {
                    const qsizetype parte = std::min<qsizetype>(32768, dados.size() - pos);
                    blob->putSegment(st, static_cast<unsigned>(parte), dados.constData() + pos);
                }
                blob.encerra(&Firebird::IBlob::close<api::Estado>, st);
                escreve(p, id);
                break;
            }
            case SQL_BOOLEAN:
                *p = v.toBool() ? 1 : 0;
                break;
            case SQL_INT64:
                escreve<ISC_INT64>(p, v.toLongLong());
                break;
            case SQL_DOUBLE:
                escreve<double>(p, v.toDouble());
                break;
            case SQL_TYPE_DATE:
                escreve(p, codificaData(v.toDate()));
                break;
            case SQL_TYPE_TIME:
                escreve(p, codificaHora(v.toTime()));
                break;
            // A timestamp is its date followed by its time of day.
            case SQL_TIMESTAMP: {
                const QDateTime dh = v.toDateTime();
                escreve(p, codificaData(dh.date()));
                escreve(p + sizeof(ISC_DATE), codificaHora(dh.time()));
                break;
            }
            default:
                break;
            }
        }
    });
}

void Comando::executa() {
    // Any cursor still open from the last execution is released first, and the input is rebuilt
    // from the current values each time.
    mCursor.solta();
    montaEntrada();
    api::chama([&](api::Estado* st) {
        void* entrada = mEntrada->buffer.empty() ? nullptr : mEntrada->buffer.data();
        ++ContadorIdas().execucoes;
        // A select opens a cursor whose rows proxima reads; anything else runs once, writing any
        // output values into mBufferSaida for valor.
        if (mSelect) {
            mCursor = api::Ref(mComando->openCursor(
                st, mTransacao.handle(), mEntrada->montada.get(), entrada, mSaida.get(), 0));
        } else {
            mComando->execute(st, mTransacao.handle(), mEntrada->montada.get(), entrada,
                              mSaida.get(), mBufferSaida.empty() ? nullptr : mBufferSaida.data());
        }
    });
}

bool Comando::proxima() {
    // Without an open cursor there is nothing to read, so calls after the end keep answering
    // false.
    if (!mCursor) {
        return false;
    }
    // Uses the Comando's own status, so reading many rows does not take a new status object for
    // each.
    const int r = api::chama(*mStatus, [&](api::Estado* st) {
        ++ContadorIdas().buscas;
        return mCursor->fetchNext(st, mBufferSaida.data());
    });
    // Any result other than a row, the end of data included, releases the cursor.
    if (r != Firebird::IStatus::RESULT_OK) {
        mCursor.solta();
        return false;
    }
    return true;
}

quint64 Comando::linhasAfetadas() const {
    return api::chama([&](api::Estado* st) { return mComando->getAffectedRecords(st); });
}

// First column whose alias matches, ignoring case; -1 when none does.
qsizetype Comando::indiceColuna(const QString& nome) const {
    for (qsizetype i = 0; i < mColunas.size(); ++i) {
        if (mColunas[i].nome.compare(nome, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QVariant Comando::valor(const QString& nome) const {
    const qsizetype i = indiceColuna(nome);
    if (i < 0) {
        throw ErroUso(QStringLiteral("Coluna '%1' não existe no resultado.").arg(nome));
    }
    return valor(i);
}

// Decodes from whatever row the buffer holds, so it is meaningful after proxima answered true or
// after a non-select ran; a nonzero null indicator gives a null value.
QVariant Comando::valor(qsizetype i) const {
    const Posicao& pos = mPosicoes[static_cast<size_t>(i)];
    const unsigned char* base = mBufferSaida.data();
    if (le<short>(base + pos.deslocamentoNulo) != 0) {
        return {};
    }
    const unsigned char* p = base + pos.deslocamento;
    const Coluna& c = mColunas[i];
    // A negative scale moves the decimal point left, e.g. a NUMERIC(15,2) stored as 12345 with
    // scale -2 gives 123.45.
    const auto escalado = [&](double v) { return v * std::pow(10.0, c.escala); };
    switch (c.tipoSql) {
    case SQL_TEXT: {
        // pos.bytes is the full byte length, e.g. a CHAR(3) in UTF8 occupies 12 bytes, which
        // decode to 3 characters and 9 padding spaces.
        QString s = QString::fromUtf8(reinterpret_cast<const char*>(p), pos.bytes);
        // The engine pads a CHAR(n) to its byte length; keep n characters.
        if (s.size() > static_cast<qsizetype>(c.caracteres)) {
            s.truncate(c.caracteres);
        }
        return s;
    }
    case SQL_VARYING: {
        const auto n = le<ISC_USHORT>(p);
        // A VARCHAR in OCTETS is binary and answers bytes; any other character set is read as
        // UTF-8 text.
        if (pos.charset == CS_OCTETS) {
            return QByteArray(reinterpret_cast<const char*>(p + 2), n);
        }
        return QString::fromUtf8(reinterpret_cast<const char*>(p + 2), n);
    }
    case SQL_SHORT:
        // With a negative scale the integer types answer a double; otherwise SHORT and LONG give
        // int and INT64 gives qlonglong.
        return c.escala < 0 ? QVariant(escalado(le<ISC_SHORT>(p)))
                            : QVariant(int(le<ISC_SHORT>(p)));
    case SQL_LONG:
        return c.escala < 0 ? QVariant(escalado(le<ISC_LONG>(p))) : QVariant(int(le<ISC_LONG>(p)));
    case SQL_INT64:
        return c.escala < 0 ? QVariant(escalado(static_cast<double>(le<ISC_INT64>(p))))
                            : QVariant(static_cast<qlonglong>(le<ISC_INT64>(p)));
    case SQL_FLOAT:
        return static_cast<double>(le<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return le<double>(p);
    case SQL_TYPE_DATE:
        return decodificaData(le<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return decodificaHora(le<ISC_TIME>(p));
    case SQL_TIMESTAMP:
        // A timestamp has no zone: UTC keeps its wall-clock value whatever the local rules.
        return QDateTime(decodificaData(le<ISC_DATE>(p)),
                         decodificaHora(le<ISC_TIME>(p + sizeof(ISC_DATE))), Qt::UTC);
    case SQL_BOOLEAN:
        return *p != 0;
    case SQL_BLOB: {
        // The blob is read whole; subtype 1 is text decoded as UTF-8, any other subtype answers
        // its bytes.
        const QByteArray dados = leBlob(le<ISC_QUAD>(p));
        return c.subtipo == 1 ? QVariant(QString::fromUtf8(dados)) : QVariant(dados);
    }
    default:
        // Any other column type throws fb::Erro naming it.
        throw Erro(QStringLiteral("Tipo de coluna não suportado: %1").arg(c.tipoSql));
    }
}

// Opens the blob by id in the statement's transaction and appends segments of up to 32768 bytes
// until the library reports no more data, then closes it.
QByteArray Comando::leBlob(ISC_QUAD id) const {
    return api::chama(*mStatus, [&](api::Estado* st) {
        api::Ref blob(mTransacao.anexo()->openBlob(st, mTransacao.handle(), &id, 0, nullptr));
        QByteArray dados;
        char parte[32768];
        unsigned lidos = 0;
        while (blob->getSegment(st, sizeof parte, parte, &lidos) !=
               Firebird::IStatus::RESULT_NO_DATA) {
            dados.append(parte, lidos);
        }
        blob.encerra(&Firebird::IBlob::close<api::Estado>, st);
        return dados;
    });
}

// Runs a statement with no parameters and no result without building a Comando, for statements run
// once.
void ExecutaTexto(Transacao& transacao, const QString& sql) {
    const QByteArray texto = sql.toUtf8();
    // The engine prepares and runs it in one call: one execution.
    ++ContadorIdas().execucoes;
    api::chama([&](api::Estado* st) {
        transacao.anexo()->execute(st, transacao.handle(), static_cast<unsigned>(texto.size()),
                                   texto.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    });
}

} // namespace fb
