#include "platform/fb/FbEventos.h"

#include "platform/fb/FbApi.h"
#include "platform/fb/FbConexao.h"

#include <atomic>

namespace fb {

// The library's callback object, owned by its Eventos: the library's references do not end it.
class Eventos::Retorno final
    : public Firebird::IEventCallbackImpl<Eventos::Retorno, Firebird::CheckStatusWrapper> {
public:
    explicit Retorno(Eventos& dono)
        : mDono(dono) {}
    void addRef() override { ++mReferencias; }
    int release() override { return --mReferencias; }
    void eventCallbackFunction(unsigned length, const unsigned char* events) override {
        mDono.recebe(length, events);
    }

private:
    Eventos& mDono;
    std::atomic<int> mReferencias{1};
};

namespace {

// The event parameter block: version 1, then the name's length, the name and its count (4 bytes,
// low byte first), which starts at 0.
QByteArray blocoEventos(const QByteArray& nome) {
    QByteArray bloco;
    bloco.append(char(1));
    bloco.append(static_cast<char>(nome.size()));
    bloco.append(nome);
    bloco.append(4, '\0');
    return bloco;
}

} // namespace

Eventos::Eventos(Conexao& conexao, const QByteArray& nome, std::function<void()> aviso)
    : mConexao(conexao)
    , mAviso(std::move(aviso))
    , mRetorno(std::make_unique<Retorno>(*this))
    , mBloco(blocoEventos(nome)) {
    rearma();
}

Eventos::~Eventos() {
    try {
        cancela();
    } catch (const Erro&) {
        // The attachment is gone: so is the interest.
        mPedido = {};
    }
}

void Eventos::cancela() {
    if (mPedido) {
        api::chama(
            [&](api::Estado* st) { mPedido.encerra(&Firebird::IEvents::cancel<api::Estado>, st); });
    }
}

void Eventos::rearma() {
    {
        const std::lock_guard trava(mTrava);
        if (mRecebido.size() == mBloco.size()) {
            mBloco = mRecebido;
        }
    }
    mPedido = {};
    api::chama([&](api::Estado* st) {
        mPedido = api::Ref(mConexao.anexo()->queEvents(
            st, mRetorno.get(), static_cast<unsigned>(mBloco.size()),
            reinterpret_cast<const unsigned char*>(mBloco.constData())));
    });
}

void Eventos::recebe(unsigned tamanho, const unsigned char* contagens) {
    {
        const std::lock_guard trava(mTrava);
        if (contagens != nullptr) {
            mRecebido = QByteArray(reinterpret_cast<const char*>(contagens),
                                   static_cast<qsizetype>(tamanho));
        }
    }
    mAviso();
}

} // namespace fb
